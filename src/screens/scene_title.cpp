#include "screens/scene_title.h"

SceneTitle::SceneTitle() : Scene(SCENE_TITLE) {}

void SceneTitle::Update() {}

void SceneTitle::PostUpdate() { ++frame; }

void SceneTitle::Render() {}

void SceneTitle::NextScene() { request = SCENE_NONAME; }
