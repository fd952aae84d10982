// The boarding position: which cars are marked and what each tells, the
// columns' geometry and the texts of the three kinds of leaving station.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Base/Json.h"
#include "RouteDetailTestSupport.h"
#include "RouteDetail/VTTransitBoardViewController.h"
#include "UI/Image.h"

namespace {

using namespace rd;
using Board = VTTransitBoardViewController;

// A formation of `cars` cars with the positions and, beside each, its gates.
base::Value formation(int cars, const std::vector<std::string>& positions,
                      const std::vector<std::vector<std::string>>& gates) {
  // The count is written as text, like the other values of a formation, so the screen has to parse
  // it.
  base::Value f = base::Value::dictionary({{"numberOfCarInfo", T(std::to_string(cars))}});
  // With no positions the whole entry is absent, not present with an empty list. The "no
  // positions" case therefore tests a missing key.
  if (!positions.empty()) {
    base::Value list = base::Value::array();
    for (const auto& p : positions) list.append(T(p));
    f.set("numberOfCarWithNumberInfo", base::Value::dictionary({{"positionNumber", std::move(list)}}));
  }
  base::Value complements = base::Value::array();
  // Entry i of this list belongs to entry i of the position list, not to car i. The two lengths
  // are not forced to agree, which lets a case give fewer gate lists than positions.
  for (const auto& names : gates) {
    base::Value list = base::Value::array();
    for (const auto& n : names) list.append(base::Value::dictionary({{"ticketGateName", T(n)}}));
    complements.append(base::Value::dictionary(
        {{"ticketGateList", base::Value::dictionary({{"ticketGate", std::move(list)}})}}));
  }
  f.set("complementaryPosInfoList", base::Value::dictionary({{"complementaryPosInfo", std::move(complements)}}));
  return f;
}

// An arrival names only its own station; the other station and the line stay empty because its
// texts use neither.
const Board::Purpose kArrival{"arrival", "新宿", "", ""};

TEST(BoardPositionCars, EachMarkedCarTakesTheEntryOfItsOwnNumber) {
  struct Case {
    const char* name;
    int cars;
    base::Value formation;
    std::map<int, std::string> gatesByCar;  // every marked car, with the gate lines of its alert
  };
  // In "out of order" the positions are 5, 2: the first gate list (北口) goes to car 5 and the
  // second to car 2. In "gate list shorter" car 1 has no entry but is still marked, with no gate
  // lines. Positions 9, 0 and x name no car of a four-car formation and mark nothing.
  Case cases[] = {
      {"ascending", 8, formation(8, {"2", "5"}, {{"北口"}, {"南口", "東口"}}), {{2, "北口\n"}, {5, "南口\n東口\n"}}},
      {"out of order", 8, formation(8, {"5", "2"}, {{"北口"}, {"南口", "東口"}}),
       {{2, "南口\n東口\n"}, {5, "北口\n"}}},
      {"gate list shorter", 4, formation(4, {"3", "1"}, {{"西口"}}), {{1, ""}, {3, "西口\n"}}},
      {"no positions", 6, formation(6, {}, {}), {}},
      {"outside the formation", 4, formation(4, {"9", "0", "x"}, {{"A"}, {"B"}, {"C"}}), {}},
      {"a car listed twice", 4, formation(4, {"2", "2"}, {{"A"}, {"B"}}), {{2, "A\n"}}},
      {"no count", 0, base::json::parse(R"({"numberOfCarWithNumberInfo":{"positionNumber":[{"~T":"1"}]}})"), {}},
  };
  const std::string head = "新宿駅で以下の改札に近くなります。\n\n";
  for (auto& c : cases) {
    std::map<int, std::string> got;
    for (const auto& m : Board::markedCars(c.formation, kArrival)) {
      const auto at = m.alertMessage.find(head);
      ASSERT_NE(at, std::string::npos) << c.name;
      // Everything before the head must be exactly the car and the formation length, such as
      // "2両目(8両編成)" and a blank line, so stray text in front fails too.
      EXPECT_EQ(m.alertMessage.substr(0, at),
                std::to_string(m.car) + "両目(" + std::to_string(c.cars) + "両編成)\n\n")
          << c.name;
      // A car returned twice would overwrite its first text here. "a car listed twice" expects the
      // gates of the first entry, A, so a second mark carrying B would show up.
      got[m.car] = m.alertMessage.substr(at + head.size());
    }
    // Comparing whole maps also catches a marked car that the case does not list.
    EXPECT_EQ(got, c.gatesByCar) << c.name;
  }
}

TEST(BoardPositionCars, TheTextsOfTheThreeKindsOfLeavingStation) {
  const Board::Purpose walk{"walk", "有楽町", "日比谷", "東京メトロ日比谷線"};
  const Board::Purpose other{"other", "有楽町", "日比谷", "東京メトロ有楽町線"};
  // The gate name passed here must not appear: only the arrival text lists gates.
  EXPECT_EQ(Board::carText(2, 8, walk, {"無視"}), "2両目(8両編成)\n\n有楽町駅から日比谷駅へ向かう際に便利です。");
  EXPECT_EQ(Board::carText(1, 1, other, {}), "1両目(1両編成)\n\n有楽町駅で東京メトロ有楽町線へ乗り換える際に便利です。");
  EXPECT_EQ(Board::carText(3, 4, kArrival, {"東口", "西口"}),
            "3両目(4両編成)\n\n新宿駅で以下の改札に近くなります。\n\n東口\n西口\n");
  // The part shared by all three messages. Only the first bullet depends on the kind of leaving
  // station.
  const std::string rest =
      "\n\n・進行方向の先頭車両から●両目を表しています。(号車番号ではありません)\n\n"
      "・工事等の理由により変更になっている場合があります。\n\n"
      "・経路の途中での車両の増結・切り離しがある場合は、降車駅での編成で最適な位置を案内しています。";
  EXPECT_EQ(Board::messageText(kArrival), "・新宿駅で改札に近くなる乗車位置を表しています。" + rest);
  EXPECT_EQ(Board::messageText(walk), "・有楽町駅から日比谷駅へ向かう際に便利な乗車位置を表しています。" + rest);
  EXPECT_EQ(Board::messageText(other),
            "・有楽町駅で東京メトロ有楽町線へ乗り換える際に便利な乗車位置を表しています。" + rest);
}

class BoardPositionScreen : public RouteDetailTest {
 protected:
  // The screen of a leg with these formations (on the leg itself or, when
  // `onLaterLeg`, only in the hand-over from the later leg of the train).
  std::shared_ptr<Board> open(base::Value formations, bool onLaterLeg = false, bool withKind = true) {
    base::Value l = leg("1", "JR中央線快速", point("東京", "20001", "09:00"), point("神田", "20002", "09:02"));
    if (withKind) l.set("kind", T("快速"));
    l.set("boundFor", T("高尾"));
    base::Value handOver = base::Value::dictionary();
    // Built once and moved into just one of the two legs, so a test knows which of them the screen
    // read its formations from.
    base::Value info = base::Value::dictionary({{"trainFormationInfo", std::move(formations)}});
    if (onLaterLeg) {
      handOver = leg("1", "JR中央線快速", point("神田", "20002", "09:02"), point("新宿", "20015", "09:15"));
      handOver.set("transferPositionInfo", std::move(info));
    } else {
      l.set("transferPositionInfo", std::move(info));
    }
    // The status is set even when the hand-over has nothing else, so the screen always gets the
    // kind of leaving station from this dictionary.
    handOver.set("status", "arrival");
    auto board = std::make_shared<Board>();
    board->setLine(std::move(l));
    board->setTransferPositionInfoLine(std::move(handOver));
    // Asked for only after both setters, so that the views built for the screen can use the leg
    // and the hand-over.
    board->view();
    return board;
  }
  static ui::Rect frame(ui::View* v) { return v->frame(); }
};

TEST_F(BoardPositionScreen, ColumnsGrowWithTheLongestOfTheFirstFiveFormations) {
  // Three formations: columns 4 and 5 hold only the empty strip.
  auto board = open(base::Value::array({formation(8, {"2", "5"}, {{"A"}, {"B"}}), formation(1, {"1"}, {{"C"}}),
                                        formation(4, {}, {})}));
  // The height of the longest formation: 8 cars of 33 points, 264. All five columns use it, the
  // one-car and the empty ones too.
  const double m = 33 * 8;
  for (int u = 1; u <= 5; ++u) {
    ui::View* column = board->boardView()->viewWithTag(u);
    ASSERT_NE(column, nullptr);
    // Columns are 36 wide with gaps of 12, hence steps of 48. The fifth ends at 48 * 4 + 36 = 228,
    // the width of the board view.
    EXPECT_EQ(frame(column), ui::Rect(48 * (u - 1), 16, 36, m + 35)) << u;
    EXPECT_EQ(frame(column->subviews().front().get()), ui::Rect(0, 39, 36, m + 2)) << u;
    // A column with a formation has its cars plus two views: 8 + 2, 1 + 2 and 4 + 2. A column
    // without one has the strip alone.
    const std::size_t views[] = {10, 3, 6, 1, 1};  // the strip, the badge and the cars
    EXPECT_EQ(column->subviews().size(), views[u - 1]) << u;
  }
  EXPECT_EQ(frame(board->boardView()), ui::Rect(60, 69, 228, m + 136));
  // The label's height depends on how its text wraps, so it is read back and the sizes below are
  // stated relative to it.
  const double h = board->messageLabel()->frame().height();
  EXPECT_GT(h, 0);
  EXPECT_EQ(frame(board->messageLabel()).origin, ui::Point(15, 20));
  // The board's m + 136 and the message view's h + 60 together make the content height.
  EXPECT_EQ(board->scrollView()->contentSize(), ui::Size(320, m + 196 + h));
  EXPECT_EQ(frame(board->messageView()), ui::Rect(0, m + 136, 320, h + 60));

  // Eight cars: the first, the middle and the last look; only 2 and 5 enabled and white.
  const auto cars = board->cars(1);
  ASSERT_EQ(cars.size(), 8u);
  EXPECT_EQ(frame(cars[0]), ui::Rect(0, 35, 36, 38));
  EXPECT_EQ(frame(cars[0]->carNumberLabel()), ui::Rect(0, 4, 36, 34));
  // A car from the second on starts at 33 * k + 7, here 139 for car 4. The first is 5 points
  // taller than a middle car, 35 to 73, which is just where car 2 begins (33 * 2 + 7).
  EXPECT_EQ(frame(cars[3]), ui::Rect(0, 33 * 4 + 7, 36, 33));
  EXPECT_EQ(frame(cars[7]), ui::Rect(0, 33 * 8 + 7, 36, 38));
  EXPECT_EQ(frame(cars[7]->carNumberLabel()), ui::Rect(0, 0, 36, 33));
  EXPECT_EQ(cars[7]->backgroundImageForState(ui::ControlStateDisabled), ui::Image::imageNamed("oth_a_34_1"));
  for (int k = 1; k <= 8; ++k) {
    const bool marked = k == 2 || k == 5;
    EXPECT_EQ(cars[k - 1]->isEnabled(), marked) << k;
    EXPECT_EQ(cars[k - 1]->carNumberLabel()->text(), std::to_string(k));
    EXPECT_EQ(cars[k - 1]->carNumberLabel()->textColor(), marked ? ui::Color::white() : ui::Color::white(0.2)) << k;
    EXPECT_EQ(cars[k - 1]->alertMessage().empty(), !marked) << k;
  }
  // A one-car formation has the first car's look.
  const auto single = board->cars(2);
  ASSERT_EQ(single.size(), 1u);
  EXPECT_EQ(frame(single[0]), ui::Rect(0, 35, 36, 38));
  EXPECT_EQ(single[0]->backgroundImageForState(ui::ControlStateNormal), ui::Image::imageNamed("oth_a_32_2"));
  // A formation without positions still draws its cars, unmarked. The size is tested first, so the
  // index is not evaluated on an empty list.
  EXPECT_TRUE(board->cars(3).size() == 4 && !board->cars(3)[0]->isEnabled());
}

TEST_F(BoardPositionScreen, OnlyTheFirstFiveFormationsCount) {
  base::Value seven = base::Value::array();
  for (int i = 0; i < 5; ++i) seven.append(formation(2, {"1"}, {{"A"}}));
  // Longer than the five before it: if it were counted, the board would be 33 * 15 + 136 = 631
  // high, not 202.
  seven.append(formation(15, {"1"}, {{"A"}}));
  seven.append(formation(12, {}, {}));
  auto board = open(std::move(seven));
  EXPECT_EQ(frame(board->boardView()), ui::Rect(60, 69, 228, 33 * 2 + 136));
  for (int u = 1; u <= 5; ++u) EXPECT_EQ(board->cars(u).size(), 2u);
}

TEST_F(BoardPositionScreen, ALegWithoutDataReadsTheLaterLegOfItsTrain) {
  // The formations are only in the later leg, and the shown leg has no kind, so the line label
  // below is the bare line name.
  auto board = open(base::Value::array({formation(4, {"4"}, {{"西口"}})}), true, false);
  EXPECT_EQ(board->lineLabel()->text(), "JR中央線快速");
  EXPECT_EQ(board->destinationLabel()->text(), " 高尾行き");
  ASSERT_EQ(board->cars(1).size(), 4u);
  // The station is 新宿, where the later leg ends, not 神田, where the shown leg ends: the position is
  // for the point at which the passenger leaves the train.
  EXPECT_EQ(board->cars(1)[3]->alertMessage(), "4両目(4両編成)\n\n新宿駅で以下の改札に近くなります。\n\n西口\n");
  // rfind with start 0 can match only at the beginning, so this is a prefix test.
  EXPECT_EQ(board->messageLabel()->text().rfind("・新宿駅で", 0), 0u);
}

TEST_F(BoardPositionScreen, NoFormationsLeaveTheColumnsEmpty) {
  auto board = open(base::Value::array());
  EXPECT_EQ(frame(board->boardView()), ui::Rect(60, 69, 228, 136));
  // The general height m + 196 + h with both m and h at 0: the message label takes no height when
  // there is no formation.
  EXPECT_EQ(board->scrollView()->contentSize(), ui::Size(320, 196));
  for (int u = 1; u <= 5; ++u) EXPECT_TRUE(board->cars(u).empty());
}

}  // namespace
