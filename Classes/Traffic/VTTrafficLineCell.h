// A line row of the service-status lists (the top screen and the line page):
// the line's name (tag 1), its status text (tag 2) with the information mark
// (tag 3) when the status document has an entry for it, and the report badge
// (tag 4) with the count (tag 5) when travellers reported on it. The badge
// hides while the table is in editing mode.
#pragma once

#include <memory>
#include <string>

#include "UI/ImageView.h"
#include "UI/Label.h"
#include "UI/TableView.h"
#include "UI/TableViewCell.h"

class VTTrafficLineCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "TrafficLineCell";
  static constexpr const char* kUnsupportedLine = "サポート外路線";
  enum Tag { kLineTag = 1, kStatusTag = 2, kInfoMarkTag = 3, kBadgeTag = 4, kCountTag = 5 };
  static constexpr double kHeight = 64;

  VTTrafficLineCell();
  // The table's cell under "TrafficLineCell", made when none can be reused.
  static std::shared_ptr<VTTrafficLineCell> dequeue(ui::TableView& table);

  // Fills the row for a line: its name (or "サポート外路線" when `known` is
  // false), the status text of the service-status data and the report count.
  void showLine(const std::string& lineId, const std::string& lineName, bool known);

  bool isReport() const { return isReport_; }
  void setIsReport(bool report);
  void setEditing(bool editing, bool animated) override;

  ui::Label& lineLabel() { return *lineLabel_; }
  ui::Label& statusLabel() { return *statusLabel_; }
  ui::ImageView& infoMark() { return *infoMark_; }
  ui::ImageView& badge() { return *badge_; }
  ui::Label& countLabel() { return *countLabel_; }

 private:
  void showBadge();

  bool isReport_ = false;
  std::shared_ptr<ui::Label> lineLabel_, statusLabel_, countLabel_;
  std::shared_ptr<ui::ImageView> infoMark_, badge_;
};
