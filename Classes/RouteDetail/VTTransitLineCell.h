// The row of a route page for one leg: the line's name, kind and
// destination, its colour as a bar (or an icon strip for walks, flights,
// buses and taxis), a service-status button when the leg has service
// information, a charge button on legs with express or seat charges, and by
// kind of leg a button to the walking route, the air seat reservation, a
// travel offer or the Skyliner page. The row navigates nowhere itself: it
// tells the route page. Picking a charge in its sheet "料金表示の変更" is the
// one place where it writes into the route document.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Base/Value.h"
#include "Base/WeakPtr.h"
#include "UI/Button.h"
#include "UI/ImageView.h"
#include "UI/Label.h"
#include "UI/TableViewCell.h"
#include "View/VTActionSheet.h"

class VTTransitLineCell;

// Every operation is optional.
class VTTransitLineCellDelegate {
 public:
  virtual ~VTTransitLineCellDelegate() = default;
  // A button of the leg: 0 service status, 1 walking route, 2 air seats,
  // 3 shinkansen and hotel, 4 Skyliner, 5 air ticket and hotel.
  virtual void pushLineFunctionId(int functionId, VTTransitLineCell& cell) {}
  // A charge was picked (its row in the sheet) and the marks of the leg's
  // charges rewritten.
  virtual void changeChargeIndex(int index, base::Value& line) {}
};

class VTTransitLineCell : public ui::TableViewCell, public VTActionSheetDelegate {
 public:
  // Row styles (the reuse identifiers).
  static constexpr const char* kStyleLine = "VTCellStyleLine";
  static constexpr const char* kStyleAir = "VTCellStyleLineAir";
  static constexpr const char* kStyleExp = "VTCellStyleLineExp";
  static constexpr const char* kStyleTravel = "VTCellStyleLineTravel";
  static constexpr const char* kStyleKeisei = "VTCellStyleLineKeisei";
  static constexpr int kChargeButtonTag = 100;
  static constexpr int kReserveButtonTag = 101;
  static constexpr const char* kChargeSheetTitle = "料金表示の変更";
  // The option service whose button opens the Skyliner reservation.
  static constexpr const char* kSkylinerService = "keisei_skyliner_ios";

  enum Function { kTraffic = 0, kWalkMap = 1, kReserveAir = 2, kTravel = 3, kKeisei = 4, kTravelAir = 5 };

  explicit VTTransitLineCell(const std::string& reuseIdentifier);  // initWithReuseIdentifier
  static std::shared_ptr<VTTransitLineCell> make(const std::string& reuseIdentifier);
  // The three styles with a charge button and a taller layout.
  static bool isChargeStyle(const std::string& style);

  // The leg is the document's (the charge choice writes into it): it must
  // outlive the row's use of it.
  void setLine(base::Value* line);
  base::Value* line() const { return line_; }
  VTTransitLineCellDelegate* delegate() const { return delegate_; }
  void setDelegate(VTTransitLineCellDelegate* delegate) { delegate_ = delegate; }
  const std::string& cellIdentifier() const { return cellIdentifier_; }

  // Button actions.
  void pushTrafficButton();
  void pushWorkMapButton();
  void pushReserveButton();
  void pushTravelButton();
  void pushKeiseiButton();
  void pushTravelAirButton();
  // Opens the charge sheet (nothing without charges to choose from).
  void pushExpButton();
  // The sheet's answer: the picked row.
  void actionSheet(std::nullptr_t sheet, int buttonIndex) override;

  // Subviews (the three buttons made on demand are null until a leg needs them).
  ui::View* lineView() const { return lineView_.get(); }
  ui::ImageView* lineIcon() const { return lineIcon_.get(); }
  ui::Label* nameLabel() const { return nameLabel_.get(); }
  ui::Label* kindLabel() const { return kindLabel_.get(); }
  ui::Button* trafficButton() const { return trafficButton_.get(); }
  ui::Button* chargeButton() const { return chargeButton_.get(); }
  ui::Button* workMapButton() const { return workMapButton_.get(); }
  ui::Button* reserveButton() const { return reserveButton_.get(); }
  ui::Button* travelButton() const { return travelButton_.get(); }
  // The function the travel button reports now.
  int travelFunction() const { return travelFunction_; }

 private:
  enum class LegKind { WalkWithMap, Air, Shinkansen, Skyliner, BusOrTaxi, Rail };
  LegKind legKind() const;
  void showBar(double height);
  void showIcon(const std::string& image, const ui::Rect& frame);
  ui::Button& ensureWorkMapButton();
  ui::Button& ensureReserveButton();
  void removeReserveButton();
  // Shows the travel button with the title, place and function of this leg.
  void showTravelButton(const std::string& title, double y, int function);
  void removeTravelButton();
  void setChargeTitle();
  // The charges the sheet offers: the commuter-pass case's when the user's
  // commuter switch is on.
  std::vector<base::Value*> sheetCharges() const;
  void report(int function);

  std::string cellIdentifier_;
  base::Value* line_ = nullptr;
  base::Value noLine_;
  VTTransitLineCellDelegate* delegate_ = nullptr;
  std::shared_ptr<ui::View> lineView_;
  std::shared_ptr<ui::ImageView> lineIcon_;
  std::shared_ptr<ui::Label> nameLabel_, kindLabel_;
  std::shared_ptr<ui::Button> trafficButton_, chargeButton_, workMapButton_, reserveButton_, travelButton_;
  int travelFunction_ = kTravel;
  // The charge types of the rows of the sheet shown, in row order.
  std::vector<std::string> sheetChargeTypes_;
  base::WeakPtrFactory<VTTransitLineCell> weakFactory_{this};
};
