/*
 * Checks ParseStageEvents through StageEventTest, which parses a text as "test.csv" and captures
 * its report. Most tests give a line and the Describe string of the one entry it must make. Others
 * check which queue each entry joins, how fields split at commas, quotes and escapes, and the
 * reported lines for bad escapes, unknown names, numbers that are not finite, and events that
 * never run. Two fixture files, read from under QV_SOURCE_DIR, show a whole stage file and a file
 * full of problems.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "stage_event_fixture.h"

namespace {

struct Case {
  const char* line;
  const char* entry;  // StageEventTest::Describe of the one entry made
};

TEST_F(StageEventTest, SpawnLines) {
  // Spawn columns are name, frame, actor type, animation, x, y, angle, speed, and then any further
  // columns as args. The 2-suffixed forms take posA and posB where the frame would be. For
  // example, the three columns after speed 0 give args {1,2.5,-3}.
  const Case cases[] = {
      {"ENEMY,30,BULLET_ENEMY_S0_1,ANIM_ENEMY_YGL,X_MAX,Y_MIN,180,1.5",
       "type=0 frame=30 x=304 y=-48 angle=180 speed=1.5 actorType=257 anim=1"},
      {"EFFECT,0,BULLET_EFFECT_LAMP,ANIM_NONE,X_MIN,Y_MAX,0,0",
       "type=2 x=-48 y=288 actorType=1065"},
      {"ENEMY,5,BULLET_ENEMY_BAT,ANIM_ENEMY_BAT,12.5,-3,0,0,1,2.5,-3",
       "type=0 frame=5 x=12.5 y=-3 actorType=347 anim=56 args={1,2.5,-3}"},
      {"BULLET,7,BULLET_ENEMY_Y1", "type=1 frame=7 actorType=265"},
      {"ENEMY", "type=0"},
      {"ENEMY2,128,640.5,BULLET_ENEMY_TUVRO,ANIM_ENEMY_TUVRO,X_MAX,100,90,2,7",
       "type=3 posA=128 posB=640.5 x=304 y=100 angle=90 speed=2 actorType=388 anim=18 args={7}"},
      {"EFFECT2,1,2,BULLET_EFFECT_FLASH,ANIM_EFFECT_FLASH",
       "type=5 posA=1 posB=2 actorType=1029 anim=68"},
      {"BULLET2,1,2", "type=4 posA=1 posB=2"},
      // Fields are not trimmed: a blank turns a name into an unknown one.
      {"ENEMY,1, BULLET_ENEMY_BAT,ANIM_ENEMY_BAT, X_MAX", "type=0 frame=1 anim=56"},
      // An empty args column still counts as a number.
      {"ENEMY,1,BULLET_A,ANIM_NONE,0,0,0,0,", "type=0 frame=1 actorType=2 args={0}"},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseOne(c.line), c.entry) << c.line;
}

TEST_F(StageEventTest, ScrollLines) {
  // Columns past the ones an event reads, such as "surplus", are ignored.
  const Case cases[] = {
      {"SCROLLSPEED,60,99,1.25,1", "type=6 frame=60 y=99 value=1.25 count=1"},
      {"SCROLLANGLE,0,0,-45", "type=7 value=-45"},
      {"SCROLLSPEED2,0,2400,0.5,1", "type=8 posB=2400 value=0.5 count=1"},
      {"SCROLLANGLE2,10.5,20,30,1,surplus", "type=9 posA=10.5 posB=20 value=30 count=1"},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseOne(c.line), c.entry) << c.line;
}

TEST_F(StageEventTest, LookAndSoundLines) {
  // Missing colour columns read as 0, so a single 1 gives (1,0,0,0).
  const Case cases[] = {
      {"BGCOLOR,10,0.5,0.25,1,0.75", "type=10 frame=10 colour=(0.5,0.25,1,0.75)"},
      {"BGCOLOR,10,1", "type=10 frame=10 colour=(1,0,0,0)"},
      {"BGM,120,whatever", "type=11"},
      {"BGFADEOUT,3,1", "type=13 frame=3 count=1"},
      {"BGFADEIN,4,0", "type=14 frame=4"},
      {"SNOWNUM,0,200", "type=17 count=200"},
      {"DSNOWNUM,2,5", "type=18 frame=2 count=5"},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseOne(c.line), c.entry) << c.line;
}

TEST_F(StageEventTest, TextAndFaceLines) {
  // The text columns are frame, align, x, y and text. The alignment accepts a name such as CENTER
  // or NONE, or a number.
  const Case cases[] = {
      {"TEXT,5,CENTER,0,120,\"WARNING\"", "type=12 frame=5 y=120 text=\"WARNING\" align=1"},
      {"TEXT,5,NONE,16,X_MAX,abc", "type=12 frame=5 x=16 text=\"abc\""},
      {"TEXT,5,2,1,2,abc", "type=12 frame=5 x=1 y=2 text=\"abc\" align=2"},
      // A sixth column gives the caption the table {0, n}.
      {"TEXT,0,0,8,8,\"a, b\",90", "type=12 x=8 y=8 text=\"a, b\" args={0,90}"},
      {"TEXT,0,0,8,8,x,junk", "type=12 x=8 y=8 text=\"x\" args={0,0}"},
      {"FACE,0,3", "type=15 anim=3"},
      {"FACESTR,2,1,\"\x82\xa0\x82\xa2\"", "type=16 frame=2 count=1 text=\"\x82\xa0\x82\xa2\""},
      {"FACESTR,0,7,kept", "type=16 count=7 text=\"kept\""},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseOne(c.line), c.entry) << c.line;
}

TEST_F(StageEventTest, FlowLines) {
  // A SKIP with no count column counts 0.
  const Case cases[] = {
      {"WAIT,600", "type=19 frame=600"},
      {"WAITPOS,0,1200.5", "type=20 posB=1200.5"},
      {"SKIP,1", "type=21 count=1"},
      {"SKIP", "type=21"},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseOne(c.line), c.entry) << c.line;
}

TEST_F(StageEventTest, FieldsSplitAtCommasWithQuotesAndEscapes) {
  // A quoted field may hold commas. A backslash escapes n, a quote, a comma or a backslash. Quotes
  // inside a field vanish, an unclosed quote runs to the end of the line, and the line is trimmed
  // at both ends but its fields are not.
  const Case cases[] = {
      {"TEXT,0,0,0,0,\"one, two\"", "type=12 text=\"one, two\""},
      {"TEXT,0,0,0,0,a\\nb", "type=12 text=\"a\nb\""},
      {"TEXT,0,0,0,0,\\\"q\\\"\\,\\\\", "type=12 text=\"\"q\",\\\""},
      {"TEXT,0,0,0,0,ab\"cd\"ef", "type=12 text=\"abcdef\""},
      {"TEXT,0,0,0,0,\"unclosed", "type=12 text=\"unclosed\""},
      {"TEXT,0,0,0,0, padded ", "type=12 text=\" padded\""},  // line end trimmed only
      {"  \tWAIT,3\r", "type=19 frame=3"},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseOne(c.line), c.entry) << c.line;
}

TEST_F(StageEventTest, CommentsAndBlankLinesMakeNoEntry) {
  // Comments may follow indentation, and lines holding only blanks or a carriage return make
  // nothing.
  Parse("# a comment\n\n   \t \r\n  # indented comment\n\r\nWAIT,1\n#WAIT,2\n");
  ASSERT_EQ(queues.frame.size(), 1u);
  EXPECT_EQ(Describe(queues.frame[0]), "type=19 frame=1");
  EXPECT_TRUE(queues.position.empty());
  EXPECT_EQ(report, "");
}

TEST_F(StageEventTest, EntriesGoToTheirQueueInFileOrder) {
  // The 2-suffixed events go to the position queue, and the rest go to the frame queue, each
  // keeping file order. FIELD_W as an event name gives type 256, in the frame queue.
  Parse(
      "ENEMY2,0,10\nWAIT,1\nSCROLLSPEED2,0,20\nBULLET2,0,30\nSCROLLANGLE2,0,40\n"
      "EFFECT2,0,50\nSKIP,0\nFIELD_W,1\n");
  std::string frame, position;
  for (const auto& e : queues.frame) frame += std::to_string(e.type) + " ";
  for (const auto& e : queues.position) position += std::to_string(e.type) + " ";
  EXPECT_EQ(frame, "19 21 256 ");
  EXPECT_EQ(position, "3 8 4 9 5 ");
}

TEST_F(StageEventTest, ABadEscapeDropsItsLineWithAReport) {
  Parse("WAIT,1\nTEXT,0,0,0,0,bad\\q\nWAIT,2\nTEXT,0,0,0,0,end\\\nWAIT,3");
  ASSERT_EQ(queues.frame.size(), 3u);
  EXPECT_EQ(queues.frame[2].frame, 3);
  EXPECT_NE(report.find("test.csv line 2: bad escape"), std::string::npos) << report;
  EXPECT_NE(report.find("test.csv line 4: bad escape"), std::string::npos) << report;
}

TEST_F(StageEventTest, AnUnknownNameCountsZeroIsReportedAndNotAdded) {
  const auto& constants = script::ConstantTable::Instance();
  // Looking up unknown names must not grow the constant table.
  const size_t before = constants.entries().size();
  // An unknown event type counts 0 as well: the line becomes an ENEMY.
  EXPECT_EQ(ParseOne("ENEMYY,4,BULLET_NOPE,ANIM_ENEMY_BAT"), "type=0 frame=4 anim=56");
  EXPECT_EQ(report,
            "test.csv line 1: name \"ENEMYY\" is not a constant; it counts 0\n"
            "test.csv line 1: name \"BULLET_NOPE\" is not a constant; it counts 0\n");
  EXPECT_EQ(constants.entries().size(), before);
  EXPECT_EQ(constants.entries().count("BULLET_NOPE"), 0u);
}

TEST_F(StageEventTest, NotFiniteNumbersReadAsZeroWithAReport) {
  // nan, inf and 1e39, which is beyond float range, along with -1e400 and 1e999 all read as 0 and
  // are reported. Since x, y, angle and speed stay 0, Describe omits them, leaving args {5,0}.
  EXPECT_EQ(ParseOne("ENEMY,1,BULLET_A,ANIM_NONE,nan,inf,1e39,-1e400,5,1e999"),
            "type=0 frame=1 actorType=2 args={5,0}");
  for (const char* n : {"\"nan\"", "\"inf\"", "\"1e39\"", "\"-1e400\"", "\"1e999\""}) {
    EXPECT_NE(report.find(std::string("test.csv line 1: number ") + n), std::string::npos)
        << n << " in " << report;
  }
  // As a Lua number, 1e39 is fine.
  EXPECT_EQ(ParseOne("ENEMY,1,BULLET_A,ANIM_NONE,0,0,0,0,1e39"),
            "type=0 frame=1 actorType=2 args={1e+39}");
  // Parse replaces the report, so it holds only the second line's output.
  EXPECT_EQ(report, "");
}

// A field that a report quotes is cut after 64 bytes, with its length, and
// shows every byte but printable ASCII escaped; the file name and line stay.
TEST_F(StageEventTest, ReportsQuoteFieldsCutAndEscaped) {
  // A 1 MiB name is quoted as its first 64 bytes plus its full length. Its line still makes an
  // entry, so there are three.
  const std::string huge(1024 * 1024, 'A');
  Parse("WAIT,1\n" + huge + ",1\nWAIT,2\n");
  EXPECT_EQ(report, "test.csv line 2: name \"" + std::string(64, 'A') +
                        "...(1048576 bytes)\" is not a constant; it counts 0\n");
  EXPECT_EQ(queues.frame.size(), 3u);

  // Control bytes and bytes above 0x7E are written as \x with two upper-case hex digits, and
  // backslash and quote get a backslash. Exactly 64 bytes are quoted whole; 65 are cut.
  const struct {
    std::string line;
    std::string report;
  } cases[] = {
      {"ENEMY,1,\x1b[2J\x07\x7f,ANIM_NONE",
       "name \"\\x1B[2J\\x07\\x7F\" is not a constant; it counts 0"},
      {"ENEMY,1,\"BULLET\\\\\\\"\x82\xa0\"",
       "name \"BULLET\\\\\\\"\\x82\\xA0\" is not a constant; it counts 0"},
      {"ENEMY,1,BULLET_A,ANIM_NONE,1e99\x01\x9b",
       "number \"1e99\\x01\\x9B\" is not a finite float; it reads as 0"},
      {"ENEMY,1,BULLET_A,ANIM_NONE," + std::string(65, '9'),
       "number \"" + std::string(64, '9') + "...(65 bytes)\" is not a finite float; it reads as 0"},
      {"ENEMY,1," + std::string(64, 'B'),
       "name \"" + std::string(64, 'B') + "\" is not a constant; it counts 0"},
  };
  for (const auto& c : cases) {
    Parse(c.line);
    EXPECT_EQ(report, "test.csv line 1: " + c.report + "\n") << c.report;
  }
}

TEST_F(StageEventTest, EventsThatWaitForGoodAreReported) {
  const struct {
    const char* line;
    const char* report;
  } cases[] = {
      {"BULLET,0",
       "test.csv line 1: BULLET events never run; the stage waits on this one for good\n"},
      {"BULLET2,0,0",
       "test.csv line 1: BULLET2 events never run; the stage waits on this one for good\n"},
      {"FIELD_W,0", "test.csv line 1: event type 256 is unknown; the stage waits on it for good\n"},
      {"ANIM_NONE", "test.csv line 1: event type -1 is unknown; the stage waits on it for good\n"},
      {"SKIP,0", ""},
  };
  // Each such line is reported, yet still queued as one entry.
  for (const auto& c : cases) {
    Parse(c.line);
    EXPECT_EQ(report, c.report) << c.line;
    EXPECT_EQ(queues.frame.size() + queues.position.size(), 1u) << c.line;
  }
}

// A file of tests/fixtures/stage.
std::string Fixture(const char* name) {
  // Without QV_SOURCE_DIR, the path is relative to the working directory. An unopened file fails
  // the test and yields an empty text.
  const char* source = std::getenv("QV_SOURCE_DIR");
  std::ifstream in(std::string(source != nullptr ? source : ".") + "/tests/fixtures/stage/" + name,
                   std::ios::binary);
  EXPECT_TRUE(in) << name << ": QV_SOURCE_DIR must point at the source tree";
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The sample stage: every event kind once, as a stage file is written.
TEST_F(StageEventTest, SampleStageFile) {
  // A file with no problems reports nothing. ENEMY2, SCROLLSPEED2 and SCROLLANGLE2 are the only
  // entries in the position queue.
  Parse(Fixture("sample.csv"));
  EXPECT_EQ(report, "");
  std::string frame, position;
  for (const auto& e : queues.frame) frame += Describe(e) + "\n";
  for (const auto& e : queues.position) position += Describe(e) + "\n";
  EXPECT_EQ(frame,
            "type=11\n"
            "type=10 colour=(0.2,0.2,0.4,1)\n"
            "type=6 frame=1 value=1 count=1\n"
            "type=12 frame=30 y=100 text=\"STAGE 1\" align=1 args={0,120}\n"
            "type=0 frame=60 x=64 y=-48 speed=1.5 actorType=257 anim=0\n"
            "type=0 x=192 y=-48 speed=1.5 actorType=257 anim=1 args={2,0.5}\n"
            "type=2 frame=10 actorType=1065 anim=92\n"
            "type=15 frame=120 anim=2\n"
            "type=16 text=\"\x82\xb1\x82\xf1\x82\xc9\x82\xbf\x82\xcd, world\"\n"
            "type=21 count=1\n"
            "type=19 frame=999\n"
            "type=21\n"
            "type=20 posB=2400\n"
            "type=17 count=100\n"
            "type=18 count=4\n"
            "type=13 frame=60 count=1\n"
            "type=14 frame=30\n");
  EXPECT_EQ(position,
            "type=3 posB=600 x=304 y=120 angle=270 speed=2 actorType=388 anim=18 args={1}\n"
            "type=8 posB=1200 value=0.5 count=1\n"
            "type=9 posB=1800 value=10 count=1\n");
}

// A file with a problem on most lines: each is reported with its line, and
// the lines after it are read.
TEST_F(StageEventTest, ProblemsAreReportedLineByLineAndTheFileGoesOn) {
  // The lines with bad escapes, 3 and 10, make no entry. Every other problem line still makes one,
  // including the entry of type 256. The BULLET2 line lands in the position queue.
  Parse(Fixture("problems.csv"));
  EXPECT_EQ(report,
            "test.csv line 3: bad escape (unknown escape sequence); line skipped\n"
            "test.csv line 4: name \"BULLET_ENEMY_S0_9\" is not a constant; it counts 0\n"
            "test.csv line 5: name \"ENMEY\" is not a constant; it counts 0\n"
            "test.csv line 6: number \"nan\" is not a finite float; it reads as 0\n"
            "test.csv line 6: number \"inf\" is not a finite float; it reads as 0\n"
            "test.csv line 7: BULLET events never run; the stage waits on this one for good\n"
            "test.csv line 8: BULLET2 events never run; the stage waits on this one for good\n"
            "test.csv line 9: event type 256 is unknown; the stage waits on it for good\n"
            "test.csv line 10: bad escape (cannot end with escape); line skipped\n");
  std::string frame;
  for (const auto& e : queues.frame) frame += Describe(e) + "\n";
  EXPECT_EQ(frame,
            "type=19 frame=1\n"
            "type=0 frame=2 x=304 anim=0\n"
            "type=0 frame=3\n"
            "type=10 frame=4 colour=(0,0.5,0,1)\n"
            "type=1 frame=5 actorType=2\n"
            "type=256\n"
            "type=19 frame=2147483647\n");
  ASSERT_EQ(queues.position.size(), 1u);
  EXPECT_EQ(Describe(queues.position[0]), "type=4 posB=100");
}

}  // namespace
