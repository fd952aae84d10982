// The drawn pieces of the one-train timetable of a route leg: the station
// column, and for each train a header cell (kind, destination, departure at
// the leg's first station), a time column (the times at the stations in
// between) and a footer cell (the arrival at the leg's last station). The
// three pieces of one train light up together under a finger. A fifth view
// hands touches on its own background to another view.
//
// All pieces read the reply in place (trainDoc.lineTimetable: node texts
// under "~T", attributes under "~A") without owning it: the timetable screen
// keeps the reply for as long as the pieces are shown, and clears their
// trains before it lets go of it.
#pragma once

#include <string>
#include <vector>

#include "Base/Value.h"
#include "UI/Control.h"
#include "UI/View.h"
#include "View/VTTrainGridCard.h"

// What the pieces read of the reply.
struct VTTrainTimeTableData {
  static constexpr double kRowHeight = VTTrainGridCard::kRowHeight;
  static constexpr double kColumnWidth = 64;
  static constexpr double kStationColumnWidth = 107;
  static constexpr double kHeaderHeight = VTTrainGridCard::kHeaderHeight;
  static constexpr double kFooterHeight = VTTrainGridCard::kFooterHeight;

  // The station rows of a line list (timetableLineInfoList): its lines'
  // stations in order, a station whose group id repeats the one before it
  // (where one line hands over to the next) making no new row.
  static std::vector<const base::Value*> stationRows(const base::Value& lineInfoList);
  // The height of the rows between the first and the last: 22 a row, never
  // below 0 (fewer than three rows have none).
  static double stationColumnHeight(std::size_t rows);
  // station.stationName of a row ("" when it has none).
  static std::string stationName(const base::Value& row);
  // A train's entries, one per station row (timetableTrainStationInfo).
  static std::vector<const base::Value*> stationInfos(const base::Value& train);
  // "HH:MM" of the last time entry of the type ("departure" or "arrival")
  // of a station entry; "" when it has none.
  static std::string timeOfType(const base::Value& stationInfo, const std::string& type);
  // What the time column shows for an entry: "↓" where the train passes,
  // else its departure, else its arrival, else nothing.
  static std::string timeText(const base::Value& stationInfo);
  // The train's departure at the leg's first station ("" when none, also
  // for a train without entries).
  static std::string departureTime(const base::Value& train);
  // The train's arrival at the last row (its last entry stops there, group
  // id `lastGroupId`); "" when it ends before it or passes it.
  static std::string arrivalTime(const base::Value& train, std::int64_t lastGroupId);
  static bool isSelected(const base::Value& train);
  // Whether the train can be chosen for a new search (it has a timetableKey node).
  static bool isChoosable(const base::Value& train);
  static std::string timetableKey(const base::Value& train);
  static std::string kind(const base::Value& train);
  static std::string boundFor(const base::Value& train);
  // The y of the time of entry i in the time column (22 i - 19).
  static double timeY(std::size_t index) { return kRowHeight * static_cast<double>(index) - 19; }
  // The y of the name of row r (1 to n - 2) in the station column.
  static double nameY(std::size_t row) { return kRowHeight * (static_cast<double>(row) - 1) + 5; }
};

class VTTrainTimeTableStationView : public ui::View {
 public:
  explicit VTTrainTimeTableStationView(const ui::Rect& frame);
  // Builds the rows and sets the view's height to that of the rows between
  // the first and the last.
  void setTimetableLineInfoList(const base::Value& lineInfoList);
  const std::vector<const base::Value*>& stationList() const { return stationList_; }
  // Names of the first and the last row ("" without rows).
  std::string stationNameDeparture() const;
  std::string stationNameArrival() const;
  // n - 1 (0 without rows).
  std::int64_t lastGroupId() const;
  // Forgets the reply (the screen is letting go of it).
  void clear();
  void drawRect(ui::GraphicsContext& ctx, const ui::Rect& rect) override;

 private:
  std::vector<const base::Value*> stationList_;
};

// What the three pieces of one train share: the train, the texts' colour,
// and lighting up together.
class VTTrainTimeTableTrainControl : public ui::Control {
 public:
  using ui::Control::Control;
  virtual void setTimetableTrainData(const base::Value* train);
  const base::Value* timetableTrainData() const { return train_; }
  // The other two pieces of the same train.
  void setLickedControls(std::vector<ui::Control*> controls) { lickedControls_ = std::move(controls); }
  const std::vector<ui::Control*>& lickedControls() const { return lickedControls_; }
  // A change passes on to the other pieces when the touch is on this one.
  void setHighlighted(bool highlighted) override;
  ui::View* hitTest(ui::Point p, const ui::Event* event) override;
  // White while lit or selected; else grey 0.2 for a train that can be
  // chosen and grey 0.6 for one that cannot.
  ui::Color textColor() const;

 protected:
  const base::Value* train_ = nullptr;

 private:
  std::vector<ui::Control*> lickedControls_;
  bool touched_ = false;
};

class VTTrainTimeTableTimeView : public VTTrainTimeTableTrainControl {
 public:
  explicit VTTrainTimeTableTimeView(const ui::Rect& frame);
  // Also takes the train's selected state.
  void setTimetableTrainData(const base::Value* train) override;
  std::string stringForDipartureTime() const;
  void drawRect(ui::GraphicsContext& ctx, const ui::Rect& rect) override;

 protected:
  void stateDidChange() override;
};

class VTTrainTimeTableHeaderView : public VTTrainTimeTableTrainControl {
 public:
  explicit VTTrainTimeTableHeaderView(const ui::Rect& frame);
  void setTimetableTrainData(const base::Value* train) override;
  void drawRect(ui::GraphicsContext& ctx, const ui::Rect& rect) override;
};

class VTTrainTimeTableFooterView : public VTTrainTimeTableTrainControl {
 public:
  explicit VTTrainTimeTableFooterView(const ui::Rect& frame);
  void setTimetableTrainData(const base::Value* train) override;
  void setLastGroupId(std::int64_t groupId) { lastGroupId_ = groupId; setNeedsDisplay(); }
  std::int64_t lastGroupId() const { return lastGroupId_; }
  void drawRect(ui::GraphicsContext& ctx, const ui::Rect& rect) override;

 protected:
  void stateDidChange() override;

 private:
  std::int64_t lastGroupId_ = 0;
};

// Touches on this view's own background go to `transferView` (the time grid
// beside the labels), so a swipe there scrolls the grid.
class VTTrainTimeTableBackTouchView : public ui::View {
 public:
  using ui::View::View;
  void setTransferView(ui::View* view) { transferView_ = view; }
  ui::View* transferView() const { return transferView_; }
  ui::View* hitTest(ui::Point p, const ui::Event* event) override;

 private:
  ui::View* transferView_ = nullptr;
};
