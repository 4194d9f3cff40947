// Clearing the screen for the scripts: every enemy bullet erased with its
// vanish effect and ratio pop-up, or every enemy but the bosses killed.
//
// Both walk their list from first to last by position, so actors appended
// during the walk (by death scripts) are visited too. An actor whose update
// script is the one calling dies like any other: its script is stopped once
// its current resume returns.
#pragma once

// Every live enemy bullet with an animation: a static laser is cut back to
// half a pixel and stays; any other vanishes, raises the ratio by one (up to
// 64), queues the ratio's pop-up when it is above 1 and dies.
void EraseAllBullet();
// Every live enemy with an animation that is not a boss explodes and dies.
void EraseAllEnemy();
