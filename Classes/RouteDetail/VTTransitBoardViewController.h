// The boarding position of one route leg: which cars of the train to board
// so that the leaving station's gates, the walk onwards or the next line are
// close. Up to five formations side by side, each drawn from the front car in
// the direction of travel with its recommended cars marked; a marked car tells
// why when tapped. The route page presents it modally with the leg's line
// entry and the station cell's hand-over; it sends nothing and closes itself.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Base/Value.h"
#include "Base/WeakPtr.h"
#include "UI/AlertView.h"
#include "UI/Button.h"
#include "UI/ImageView.h"
#include "UI/Label.h"
#include "UI/ScrollView.h"
#include "UI/ViewController.h"

class VTNavigationBar;

// The car-count badge at the top of a formation's column.
class VTBoardCountView : public ui::View {
 public:
  VTBoardCountView(const ui::Rect& frame, int count);
  ui::Label* countLabel() const { return countLabel_.get(); }

 private:
  std::shared_ptr<ui::ImageView> imageView_;
  std::shared_ptr<ui::Label> countLabel_;
};

// One car of a formation's column, enabled only when it is recommended.
class VTBoardCarNumberView : public ui::Button {
 public:
  // Car number from 1 at the front, cars of the formation, recommended or not.
  VTBoardCarNumberView(int number, int maxCount, bool isChecked);
  ui::Label* carNumberLabel() const { return carNumberLabel_.get(); }
  int number() const { return number_; }
  const std::string& alertMessage() const { return alertMessage_; }
  void setAlertMessage(std::string message) { alertMessage_ = std::move(message); }

 private:
  int number_;
  std::shared_ptr<ui::Label> carNumberLabel_;
  std::string alertMessage_;
};

class VTTransitBoardViewController : public ui::ViewController, public ui::AlertViewDelegate {
 public:
  static constexpr const char* kNibName = "VTTransitBoardViewController";
  static constexpr const char* kTitle = "乗車位置";
  static constexpr int kMaxFormations = 5;
  static constexpr double kCarHeight = 33;

  VTTransitBoardViewController();

  // Given by the route page before the view loads.
  void setLine(base::Value line) { line_ = std::move(line); }
  void setTransferPositionInfoLine(base::Value handOver) { transferPositionInfoLine_ = std::move(handOver); }
  const base::Value& line() const { return line_; }
  const base::Value& transferPositionInfoLine() const { return transferPositionInfoLine_; }

  void loadView() override;
  void viewDidLoad() override;
  bool shouldAutorotate() const override { return false; }

  void pushCloseButton();
  void pushCarNumber(VTBoardCarNumberView& car);

  // ---- The texts ---------------------------------------------------------------------------
  // What the position is good for, read from the hand-over ("arrival",
  // "walk" or any other status) at the leaving station.
  struct Purpose {
    std::string status;
    std::string leavingStation;
    std::string nextStation;
    std::string nextLine;
  };
  // The alert of recommended car `car` of a formation of `cars` cars, with
  // the gates of its position (used only when arriving).
  static std::string carText(int car, int cars, const Purpose& purpose, const std::vector<std::string>& gates);
  // The fixed message under the columns.
  static std::string messageText(const Purpose& purpose);
  // The recommended cars of one formation, each with the alert of its own
  // position entry: the entry whose value is the car's number, and the gate
  // list beside that entry, whatever the order of the list. Ascending cars;
  // a car listed twice once.
  struct MarkedCar {
    int car = 0;
    std::string alertMessage;
  };
  static std::vector<MarkedCar> markedCars(const base::Value& formation, const Purpose& purpose);

  // ---- Inspection ------------------------------------------------------------------------------
  ui::ScrollView* scrollView() const { return scrollView_.get(); }
  ui::Label* lineLabel() const { return lineLabel_.get(); }
  ui::Label* destinationLabel() const { return destinationLabel_.get(); }
  ui::Label* messageLabel() const { return messageLabel_.get(); }
  ui::View* boardView() const { return boardView_.get(); }
  ui::View* messageView() const { return messageView_.get(); }
  // The car buttons of column `column` (1 to 5), front car first.
  std::vector<VTBoardCarNumberView*> cars(int column) const;

 private:
  const base::Value& sourceEntry() const;
  Purpose purpose() const;
  void buildBoard();

  base::Value line_ = base::Value::dictionary();
  base::Value transferPositionInfoLine_ = base::Value::dictionary();

  std::shared_ptr<VTNavigationBar> navigationBar_;
  std::shared_ptr<ui::ScrollView> scrollView_;
  std::shared_ptr<ui::View> labelsView_;
  std::shared_ptr<ui::Label> lineLabel_;
  std::shared_ptr<ui::Label> destinationLabel_;
  std::shared_ptr<ui::View> boardView_;
  std::shared_ptr<ui::View> messageView_;
  std::shared_ptr<ui::Label> messageLabel_;
  base::WeakPtrFactory<VTTransitBoardViewController> weakFactory_{this};
};
