// The row of a route page for one station of the route: where the traveller
// boards the first leg (departure), changes trains (transfer), stays aboard
// while the line changes (riding) or arrives (arrival). It shows the station
// name, times with a mark for estimated times, platforms above and below the
// row, the fare of the leg starting there and, when the user's switch allows
// it, the transfer and riding times. A tap slides in a drawer of station
// functions; the first and last rows ask for the previous or next train.
// What those functions do is the route page's: the row only tells it.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "Base/Value.h"
#include "Base/WeakPtr.h"
#include "RouteDetail/VTStationCellFareLabel.h"
#include "RouteDetail/VTStationCellNameLabel.h"
#include "RouteDetail/VTStationCellTimeLabel.h"
#include "UI/Button.h"
#include "UI/Control.h"
#include "UI/Label.h"
#include "UI/TableViewCell.h"

class VTTransitStationCell;

// Every operation is optional.
class VTTransitStationCellDelegate {
 public:
  virtual ~VTTransitStationCellDelegate() = default;
  // A tap is about to open this row's drawer (opened is true); the page
  // closes the other drawers. Nothing is sent when a drawer closes.
  virtual void stationCell(VTTransitStationCell& cell, bool changeFunctionOpened) {}
  // A drawer button: 0 one-train timetable, 1 boarding position, 2 station
  // exit map, 3 search again from the station (the return trip from the
  // arrival row), 4 a report about the station.
  virtual void pushStationFunctionId(int functionId, VTTransitStationCell& cell) {}
  // The time button: the key is always "KEY" (the page takes the route's own).
  virtual void pushStationPrevNextKey(const std::string& key, bool isDeparture) {}
};

class VTTransitStationCell : public ui::TableViewCell {
 public:
  // Row styles (the reuse identifiers) and their heights.
  static constexpr const char* kStyleDeparture = "VTCellStyleStationDeparture";
  static constexpr const char* kStyleTransfer = "VTCellStyleStationTransfer";
  static constexpr const char* kStyleRiding = "VTCellStyleStationRiding";
  static constexpr const char* kStyleArrival = "VTCellStyleStationArrival";
  static constexpr double kHeight = 60;
  static constexpr double kRidingHeight = 31;
  // Tags of the time buttons and the drawer's buttons.
  static constexpr int kDepartureTimeTag = 100;
  static constexpr int kArrivalTimeTag = 200;
  static constexpr int kTimetableTag = 1;
  static constexpr int kBoardingTag = 2;
  static constexpr int kExitMapTag = 3;
  static constexpr int kSearchAgainTag = 4;
  static constexpr int kReportTag = 5;
  static constexpr double kDrawerDuration = 0.2;

  explicit VTTransitStationCell(const std::string& reuseIdentifier);  // initWithReuseIdentifier
  static std::shared_ptr<VTTransitStationCell> make(const std::string& reuseIdentifier);

  // Configuration by the route page, in this order for every row it shows:
  // setIsCommuter, setLine, setPreLine (transfer and riding rows),
  // adjustTransferPosition, setDelegate, setFunctionViewOpenAnimated(false, false).
  // The entries are the document's: they must outlive the row's use of them.
  void setIsCommuter(bool on) { isCommuter_ = on; }
  bool isCommuter() const { return isCommuter_; }
  void setLine(const base::Value* line);
  const base::Value* line() const { return line_; }
  void setPreLine(const base::Value* preLine);
  const base::Value* preLine() const { return preLine_; }
  // Transfer and riding texts and the boarding hand-over, from the route's
  // legs and the index of this row's leg in them.
  void adjustTransferPosition(const std::vector<const base::Value*>& lines, std::size_t idx);
  VTTransitStationCellDelegate* delegate() const { return delegate_; }
  void setDelegate(VTTransitStationCellDelegate* delegate) { delegate_ = delegate; }

  const std::string& cellIdentifier() const { return cellIdentifier_; }
  // The boarding hand-over: {status, nextStation, nextLine} with, when the
  // boarding data lies on a later leg of the same train, that leg's entries.
  const base::Value& transferPositionInfoLine() const { return transferPositionInfoLine_; }

  // ---- The drawer ------------------------------------------------------------
  bool isFunctionViewOpened() const { return isFunctionViewOpened_; }
  void pushStationInfo();
  void setFunctionViewOpenIsTaped(bool open, bool isTaped);
  void setFunctionViewOpen(bool open);
  void setFunctionViewOpenAnimated(bool open, bool animated);
  void pushFunctionButton(ui::Button& button);
  void pushNextPrevButton(ui::Button& button);

  // ---- Subviews ----------------------------------------------------------------
  ui::View* baseView() const { return baseView_.get(); }
  ui::View* functionView() const { return functionView_.get(); }
  ui::Control* infoView() const { return infoView_.get(); }
  VTStationCellNameLabel* nameLabel() const { return nameLabel_.get(); }
  VTStationCellFareLabel* fareLabel() const { return fareLabel_.get(); }
  VTStationCellTimeLabel* depTimeLabel() const { return depTimeLabel_.get(); }
  VTStationCellTimeLabel* arrTimeLabel() const { return arrTimeLabel_.get(); }
  ui::Label* depHomeLabel() const { return depHomeLabel_.get(); }
  ui::Label* arrHomeLabel() const { return arrHomeLabel_.get(); }
  // A drawer button by its tag (1 to 5); null on the riding row.
  ui::Button* functionButton(int tag) const;
  // What the row shows under its name and below it (tests read them as a
  // user reads the row).
  std::string transferText() const { return transferLabel_ ? transferLabel_->text() : ""; }
  std::string sectionText() const { return sectionLabel_ ? sectionLabel_->text() : ""; }
  ui::Label* transferLabel() const { return transferLabel_.get(); }
  ui::Color depLineColor() const { return depLineView_ ? depLineView_->backgroundColor() : ui::Color::clear(); }
  ui::Color arrLineColor() const { return arrLineView_ ? arrLineView_->backgroundColor() : ui::Color::clear(); }

 private:
  bool isStyle(const char* style) const { return cellIdentifier_ == style; }
  bool isArrival() const { return isStyle(kStyleArrival); }
  void makeDarpertureItem();
  void makeTransferItem();
  void makeRidingItem();
  void makeArrivalItem();
  // The parts the departure, transfer and arrival rows share.
  void makeCommonItem();
  void makeTimeArea(int buttonTag);
  std::shared_ptr<ui::Label> makeHomeLabel(const ui::Rect& frame);
  std::shared_ptr<ui::Label> makeSectionLabel();
  void setButtonView();
  std::shared_ptr<ui::Button> makeActionButton(int tag, double x, const std::string& image);
  void setFunctionButtonEnabled(int tag, bool enabled);
  void drawTransferTime();
  void drawLineTime(const std::vector<const base::Value*>& lines, std::size_t idx);
  // The text of a fare of this row's leg, by the user's IC switch and the
  // route's commuter test; empty when the leg has none.
  std::string fareText() const;

  std::string cellIdentifier_;
  VTTransitStationCellDelegate* delegate_ = nullptr;
  const base::Value* line_ = nullptr;
  const base::Value* preLine_ = nullptr;
  base::Value transferPositionInfoLine_ = base::Value::dictionary();
  bool isCommuter_ = false;
  bool isFunctionViewOpened_ = false;

  std::shared_ptr<ui::View> baseView_, functionView_, timeArea_;
  std::shared_ptr<ui::Control> infoView_;
  std::shared_ptr<VTStationCellNameLabel> nameLabel_;
  std::shared_ptr<VTStationCellFareLabel> fareLabel_;
  std::shared_ptr<VTStationCellTimeLabel> depTimeLabel_, arrTimeLabel_;
  std::shared_ptr<ui::Label> depHomeLabel_, arrHomeLabel_, transferLabel_, sectionLabel_;
  std::shared_ptr<ui::View> depLineView_, arrLineView_;
  std::array<std::shared_ptr<ui::Button>, 6> functionButtons_;
  base::WeakPtrFactory<VTTransitStationCell> weakFactory_{this};
};
