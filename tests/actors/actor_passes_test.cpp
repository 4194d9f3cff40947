// The stage frame's passes over an actor list: which actors each pass
// reaches, in which order, and the end-of-frame removal with its child
// detach and return to the pools.
#include "actor_fixture.h"

#include <algorithm>
#include <set>

#include "actors/actor_passes.h"

namespace {

// An unpooled actor that logs the operations the passes call on it. Its
// update can append a new probe to a list, as a script spawning there would.
class Probe final : public Bullet {
 public:
  Probe(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {
    poolKind = POOL_SNOW;  // released by dropping the reference
    isdead = false;
  }
  void Update() override {
    Note("update");
    if (spawnInto != nullptr) {
      spawnInto->push_back(std::make_shared<Probe>(name_ + "+", log_));
      spawnInto = nullptr;
    }
    if (dieOnUpdate) isdead = true;
  }
  void PostUpdate() override { Note("post"); }
  void Render() override { Note("draw"); }
  bool HitEnemies() override {
    Note("hitEnemies");
    return hits;
  }
  bool HitEnemyBullets() override {
    Note("hitBullets");
    return hits;
  }

  ActorList* spawnInto = nullptr;
  bool dieOnUpdate = false;
  bool hits = false;

 private:
  void Note(const char* what) { log_->push_back(name_ + " " + what); }
  std::string name_;
  std::vector<std::string>* log_;
};

class ActorPassesTest : public ActorTest {
 protected:
  std::shared_ptr<Probe> Add(ActorList& list, const std::string& name) {
    auto p = std::make_shared<Probe>(name, &log);
    list.push_back(p);
    return p;
  }
  std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(ActorPassesTest, PassesSkipDeadActorsAndChildrenAreLeftToTheirParent) {
  ActorList list;
  auto a = Add(list, "a");
  auto dead = Add(list, "dead");
  auto child = Add(list, "child");
  auto b = Add(list, "b");
  dead->isdead = true;
  child->parent = b.get();

  UpdateActorList(list);
  EXPECT_EQ(log, (Log{"a update", "b update"}));
  log.clear();
  PostUpdateActorList(list);
  EXPECT_EQ(log, (Log{"a post", "child post", "b post"}));
  log.clear();
  DrawActorList(list);
  EXPECT_EQ(log, (Log{"a draw", "child draw", "b draw"}));
  // The hit passes ask every actor, the dead one included, and do not stop
  // at the first hit.
  log.clear();
  a->hits = true;
  EXPECT_TRUE(AnyActorHitsEnemy(list));
  EXPECT_EQ(log, (Log{"a hitEnemies", "dead hitEnemies", "child hitEnemies", "b hitEnemies"}));
  log.clear();
  EXPECT_TRUE(AnyActorHitsEnemyBullet(list));
  EXPECT_EQ(log.size(), 4u);
  a->hits = false;
  EXPECT_FALSE(AnyActorHitsEnemy(list));
  EXPECT_FALSE(AnyActorHitsEnemyBullet(list));
}

TEST_F(ActorPassesTest, ActorAppendedDuringAPassIsReachedByThatPass) {
  ActorList list;
  auto a = Add(list, "a");
  Add(list, "b");
  a->spawnInto = &list;
  UpdateActorList(list);
  EXPECT_EQ(log, (Log{"a update", "b update", "a+ update"}));
}

TEST_F(ActorPassesTest, ActorDyingInUpdateIsNeitherPostUpdatedNorDrawnAndLeavesAtRemoval) {
  ActorList list;
  auto a = Add(list, "a");
  Add(list, "b");
  a->dieOnUpdate = true;
  UpdateActorList(list);
  PostUpdateActorList(list);
  DrawActorList(list);
  EXPECT_EQ(log, (Log{"a update", "b update", "b post", "b draw"}));
  std::weak_ptr<Probe> gone = a;
  a.reset();
  RemoveDeadActors(list);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_TRUE(gone.expired());  // unpooled: the list held the last reference
}

TEST_F(ActorPassesTest, GlowPassDrawsUnderLiveActorsOnly) {
  AnimationSetting::Instance().Register(1024, MakeAnim(5, 10, 20, 1, 1, true));
  ActorList& bullets = *Game::Instance().enemyBulletList;
  auto live = SpawnBullet(bullets, 300, 640, 100, 100, 0, 0);
  auto dead = SpawnBullet(bullets, 300, 640, 150, 100, 0, 0);
  dead->isdead = true;
  DrawActorListEffect(bullets);
  ASSERT_EQ(sprites.calls.size(), 2u);  // the glow is drawn twice
  for (const DrawCall& d : sprites.calls) EXPECT_FLOAT_EQ(d.dst.x, 100.0f - 6.0f);
}

// Pooled actors with real updates: a parent in the enemy list and children
// spread over lists.
class ChildDetachTest : public ActorTest {
 protected:
  void SetUp() override {
    ActorTest::SetUp();
    AnimationSetting::Instance().Register(3500, MakeAnim(0, 8, 8, 1, 1, true));
  }
  std::shared_ptr<Bullet> Spawn(ActorList& list, float x) {
    return SpawnBullet(list, 300, 3500, x, 100, 0, 0);
  }
  static bool Listed(const ActorList& list, const Bullet* a) {
    return std::any_of(list.begin(), list.end(), [&](const auto& p) { return p.get() == a; });
  }
};

TEST_F(ChildDetachTest, DeadChildLeavesItsLiveParentWhicheverListIsCleanedFirst) {
  Game& g = Game::Instance();
  // The stage cleans the shot list before the enemy list and the effect list
  // after it: a dead child is dropped from its parent's children either way.
  for (ActorList* childList : {g.shotList, g.effectList}) {
    ActorList& enemies = *g.enemyList;
    auto parent = Spawn(enemies, 10);
    auto keep = Spawn(*childList, 20);
    auto dies = Spawn(*childList, 30);
    auto diesHere = Spawn(enemies, 40);  // a child in its parent's own list
    for (const auto& c : {keep, dies, diesHere}) parent->SetChild(c.get());
    dies->Dead();
    diesHere->Dead();
    const std::set<Bullet*> deadSlots{dies.get(), diesHere.get()};
    dies.reset();
    diesHere.reset();

    if (childList == g.shotList) RemoveDeadActors(*childList);
    RemoveDeadActors(enemies);
    if (childList == g.effectList) RemoveDeadActors(*childList);

    ASSERT_EQ(parent->GetChildCount(), 1) << (childList == g.shotList ? "shots" : "effects");
    EXPECT_EQ(parent->GetChild(0), keep.get());
    EXPECT_EQ(keep->parent, parent.get());
    EXPECT_EQ(enemies.size(), 1u);
    EXPECT_EQ(childList->size(), 1u);
    EXPECT_EQ(ActorPools::Instance().bullets.index(), 1);  // parent and keep are out

    // The slots of the dead children are handed out again: the parent names
    // neither and does not update them as its own.
    auto reused1 = Spawn(*childList, 50);
    auto reused2 = Spawn(*childList, 60);
    EXPECT_EQ((std::set<Bullet*>{reused1.get(), reused2.get()}), deadSlots);
    EXPECT_EQ(reused1->parent, nullptr);
    EXPECT_EQ(reused2->parent, nullptr);
    UpdateActorList(enemies);
    UpdateActorList(*childList);
    EXPECT_EQ(parent->GetChildCount(), 1);
    EXPECT_TRUE(keep->updatedThisFrame);  // through its parent
    EXPECT_TRUE(reused1->updatedThisFrame);
    EXPECT_TRUE(reused2->updatedThisFrame);

    ClearActorList(enemies);
    ClearActorList(*childList);
    EXPECT_EQ(ActorPools::Instance().bullets.index(), -1);
  }
}

TEST_F(ChildDetachTest, DeadParentFreesItsChildrenForTheListPass) {
  Game& g = Game::Instance();
  ActorList& enemies = *g.enemyList;
  auto child = Spawn(enemies, 20);  // listed before its parent
  auto parent = Spawn(enemies, 10);
  auto other = Spawn(*g.effectList, 30);
  auto deadChild = Spawn(*g.effectList, 40);
  parent->SetChild(child.get());
  parent->SetChild(other.get());
  parent->SetChild(deadChild.get());
  deadChild->Dead();
  parent->Dead();
  EXPECT_EQ(child->parent, nullptr);
  EXPECT_EQ(other->parent, nullptr);
  Bullet* const parentRaw = parent.get();
  parent.reset();
  deadChild.reset();

  RemoveDeadActors(enemies);
  EXPECT_FALSE(Listed(enemies, parentRaw));
  // The parent's slot is the next one handed out: reset, without children.
  auto reused = CreateActorOfKind(POOL_BULLET);
  EXPECT_EQ(reused.get(), parentRaw);
  EXPECT_EQ(reused->GetChildCount(), 0);
  ReleaseActorToPool(std::move(reused));

  RemoveDeadActors(*g.effectList);
  EXPECT_EQ(enemies.size(), 1u);
  EXPECT_EQ(g.effectList->size(), 1u);
  EXPECT_EQ(ActorPools::Instance().bullets.index(), 1);  // child and other remain

  // The orphans are updated by the list pass now, once each.
  UpdateActorList(enemies);
  UpdateActorList(*g.effectList);
  EXPECT_TRUE(child->updatedThisFrame);
  EXPECT_TRUE(other->updatedThisFrame);
  EXPECT_FALSE(child->isdead);
  EXPECT_FALSE(other->isdead);
}

TEST_F(ChildDetachTest, RemovalResetsEveryDeadActorBackIntoItsPool) {
  Game& g = Game::Instance();
  ActorList& items = *g.itemList;
  auto plain = Spawn(items, 10);
  auto item = SpawnItem(items, 513, 3500, 20, 100, 0, 0);
  auto live = SpawnItem(items, 513, 3500, 30, 100, 0, 0);
  auto laser = SpawnLaser(items, 5, 3500, 40, 100, 0, 0, 6, 100);
  plain->frame = 7;
  plain->Dead();
  item->Dead();
  laser->Dead();
  Bullet* const plainRaw = plain.get();
  plain.reset();
  item.reset();
  laser.reset();
  RemoveDeadActors(items);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items.front(), live);
  const ActorPools& p = ActorPools::Instance();
  EXPECT_EQ(p.bullets.index(), -1);
  EXPECT_EQ(p.lasers.index(), -1);
  EXPECT_EQ(p.items.index(), 0);
  auto again = CreateActorOfKind(POOL_BULLET);
  EXPECT_EQ(again.get(), plainRaw);
  EXPECT_EQ(again->frame, 0);  // reset on the way back
  ReleaseActorToPool(std::move(again));
}

}  // namespace
