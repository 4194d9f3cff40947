// The player. Minimal for now: the default player type that the start-up
// creates; controls, states and volleys come with the player code.
#pragma once

#include "actors/bullet.h"

class Player : public Bullet {};

class PlayerOA : public Player {};
