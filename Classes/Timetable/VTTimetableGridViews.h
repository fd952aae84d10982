// The drawn grid of the one-train and one-bus screens, 22 points a row: the
// stop column, and per train (bus) a time column, a header (the times at the
// first stop) and a footer (the arrival at the last stop). Each piece draws
// all its rows in one pass from nodes of the reply, which it reads in place
// without owning: the screen keeps the reply as long as its views live.
// A train's time column also carries the coupling marks, buttons over the
// cells where another train is coupled ("連結") or split off ("切離"), and
// asks its screen to open the coupled train.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Base/Value.h"
#include "Base/WeakPtr.h"
#include "Timetable/VTTrainTimetableDocument.h"
#include "UI/AlertView.h"
#include "UI/Button.h"
#include "UI/Color.h"
#include "UI/View.h"
#include "View/VTTrainGridCard.h"

class VTTimetableTrainViewController;

struct VTTimetableGrid {
  static constexpr double kRowHeight = VTTrainGridCard::kRowHeight;
  static constexpr double kHeaderHeight = VTTrainGridCard::kHeaderHeight;
  static constexpr double kFooterHeight = VTTrainGridCard::kFooterHeight;
  static constexpr double kTrainColumnWidth = 192;
  static constexpr double kBusColumnWidth = 120;
  static constexpr double kCellWidth = 64;
  // Grey of the texts (0.2).
  static ui::Color grey();
  // The height of the middle rows: 22 × (rows − 2), none below three rows.
  static double stopColumnHeight(std::size_t rows);
  // Row r of a time column: its cell's top, and the top of its text.
  static double cellY(std::int64_t row) { return kRowHeight * static_cast<double>(row) - kRowHeight; }
  static double textY(std::int64_t row) { return kRowHeight * static_cast<double>(row) - 19; }
};

// ---- The stop column ------------------------------------------------------------------------

class VTTimeTableStopColumnView : public ui::View {
 public:
  using Form = VTTrainTimetableDocument::Form;
  VTTimeTableStopColumnView(const ui::Rect& frame, Form form);
  // Builds the rows and takes the height of the middle rows.
  void setTimetableLineInfoList(const base::Value& lineInfoList);
  const base::Value* timetableLineInfoList() const { return lineInfoList_; }
  const std::vector<const base::Value*>& stationList() const { return stationList_; }
  // Names of the first and the last row; nothing without rows.
  std::optional<std::string> stationNameDeparture() const;
  std::optional<std::string> stationNameArrival() const;
  // Rows − 1 (0 without rows).
  std::int64_t lastGroupId() const;
  std::int64_t selectedId() const { return selectedId_; }
  void setSelectedId(std::int64_t id);
  // Forgets the reply (its holder is letting go of it).
  void clear();
  void drawRect(ui::GraphicsContext& ctx, const ui::Rect& rect) override;

 private:
  Form form_;
  const base::Value* lineInfoList_ = nullptr;
  std::vector<const base::Value*> stationList_;
  std::int64_t selectedId_ = -1;
};

class VTTrainTimeTableStationView2 : public VTTimeTableStopColumnView {
 public:
  explicit VTTrainTimeTableStationView2(const ui::Rect& frame) : VTTimeTableStopColumnView(frame, Form::Train) {}
};

class VTBusTimeTableBusstopView : public VTTimeTableStopColumnView {
 public:
  explicit VTBusTimeTableBusstopView(const ui::Rect& frame) : VTTimeTableStopColumnView(frame, Form::Bus) {}
};

// ---- The pieces of one column ---------------------------------------------------------------

// What the time column, the header and the footer share: their column's
// node, and a highlight that the pieces named in `lickedControls` follow
// when a touch lands on this one.
class VTTimeTableColumnPiece : public ui::View {
 public:
  explicit VTTimeTableColumnPiece(const ui::Rect& frame);
  void setTimetableTrainData(const base::Value* column);
  const base::Value* timetableTrainData() const { return column_; }
  void setLickedControls(std::vector<VTTimeTableColumnPiece*> controls) { lickedControls_ = std::move(controls); }
  const std::vector<VTTimeTableColumnPiece*>& lickedControls() const { return lickedControls_; }
  bool isHighlighted() const { return highlighted_; }
  void setHighlighted(bool highlighted);
  ui::View* hitTest(ui::Point p, const ui::Event* event) override;

 protected:
  const base::Value* column_ = nullptr;

 private:
  std::vector<VTTimeTableColumnPiece*> lickedControls_;
  bool highlighted_ = false;
  bool touched_ = false;
};

class VTTrainTimeTableTimeView2 : public VTTimeTableColumnPiece, public ui::AlertViewDelegate {
 public:
  static constexpr const char* kAlertTitle = "併結情報";
  static constexpr const char* kOpenButton = "併結列車";

  explicit VTTrainTimeTableTimeView2(const ui::Rect& frame);
  ~VTTrainTimeTableTimeView2() override;
  std::int64_t selectedId() const { return selectedId_; }
  void setSelectedId(std::int64_t id);
  // Keeps the marks and makes a button over the cell of each.
  void setAnnexationData(VTTrainTimetableDocument::AnnexationMap marks);
  const VTTrainTimetableDocument::AnnexationMap& annexationData() const { return annexationData_; }
  const std::vector<std::shared_ptr<ui::Button>>& annexationButtons() const { return buttons_; }
  void setViewController(std::weak_ptr<VTTimetableTrainViewController> screen) { viewController_ = std::move(screen); }
  // The column's first stop's last departure ("HH:MM"; "" when none).
  std::string stringForDipartureTime() const;
  // The colour of the rows after a split while drawing (none outside a pass).
  const std::optional<ui::Color>& annexationColor() const { return annexationColor_; }
  std::int64_t stationCount() const { return stationCount_; }
  void setStationCount(std::int64_t count) { stationCount_ = count; }

  void pushAnnexationButton(ui::Button& button);
  void clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;
  void drawRect(ui::GraphicsContext& ctx, const ui::Rect& rect) override;

 private:
  std::int64_t selectedId_ = -1;
  VTTrainTimetableDocument::AnnexationMap annexationData_;
  std::optional<ui::Color> annexationColor_;
  std::vector<std::shared_ptr<ui::Button>> buttons_;
  std::weak_ptr<VTTimetableTrainViewController> viewController_;
  std::weak_ptr<ui::AlertView> alert_;
  std::int64_t stationCount_ = 0;
  base::WeakPtrFactory<VTTrainTimeTableTimeView2> weakFactory_{this};
};

class VTBusTimeTableTimeView2 : public VTTimeTableColumnPiece {
 public:
  explicit VTBusTimeTableTimeView2(const ui::Rect& frame);
  std::int64_t selectedId() const { return selectedId_; }
  void setSelectedId(std::int64_t id);
  void drawRect(ui::GraphicsContext& ctx, const ui::Rect& rect) override;

 private:
  std::int64_t selectedId_ = -1;
};

class VTTrainTimeTableHeaderView2 : public VTTimeTableColumnPiece {
 public:
  explicit VTTrainTimeTableHeaderView2(const ui::Rect& frame);
  bool isSelected() const { return selected_; }
  void setSelected(bool selected);
  void drawRect(ui::GraphicsContext& ctx, const ui::Rect& rect) override;

 private:
  bool selected_ = false;
};

class VTBusTimeTableHeaderView2 : public VTTimeTableColumnPiece {
 public:
  explicit VTBusTimeTableHeaderView2(const ui::Rect& frame);
  bool isSelected() const { return selected_; }
  void setSelected(bool selected);
  void drawRect(ui::GraphicsContext& ctx, const ui::Rect& rect) override;

 private:
  bool selected_ = false;
};

class VTTrainTimeTableFooterView2 : public VTTimeTableColumnPiece {
 public:
  explicit VTTrainTimeTableFooterView2(const ui::Rect& frame);
  void setLastGroupId(std::int64_t id);
  std::int64_t lastGroupId() const { return lastGroupId_; }
  void setAnnexationData(VTTrainTimetableDocument::AnnexationMap marks);
  void drawRect(ui::GraphicsContext& ctx, const ui::Rect& rect) override;

 private:
  std::int64_t lastGroupId_ = 0;
  VTTrainTimetableDocument::AnnexationMap annexationData_;
};

class VTBusTimeTableFooterView2 : public VTTimeTableColumnPiece {
 public:
  explicit VTBusTimeTableFooterView2(const ui::Rect& frame);
  void setLastGroupId(std::int64_t id);
  std::int64_t lastGroupId() const { return lastGroupId_; }
  void drawRect(ui::GraphicsContext& ctx, const ui::Rect& rect) override;

 private:
  std::int64_t lastGroupId_ = 0;
};
