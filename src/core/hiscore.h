// One ranking entry. Minimal for now: the ranking tables exist and stay
// empty until the ranking file code fills them.
#pragma once

struct HiscoreEntry {};
