// The bottom line of a plain table cell: a thin subview tagged 10101 along
// the cell's bottom edge that stays there when the cell's height changes.
// One line per cell: later calls move and recolour the same subview. Also the
// kit's looks of plain cells and the section headers and cells it makes for
// a table.
#pragma once

#include <memory>
#include <string>

#include "UI/Color.h"
#include "UI/TableView.h"
#include "UI/TableViewCell.h"
#include "View/VTTableViewHeader.h"

struct Custom {
  static constexpr int kBottomLineTag = 10101;
  static void setBottomBorderColor(ui::TableViewCell& cell, const ui::Color& color);
  static void setBottomBorderWidth(ui::TableViewCell& cell, double width);
  // The line, when the cell has one.
  static ui::View* bottomLine(ui::TableViewCell& cell);

  // The kit's two looks of a plain cell: text grey 51 (white when
  // highlighted) in the system font 18 on a clear background without a
  // shadow, a white background and a blue (0, 122, 255) selected background,
  // the 0.5-point row line of grey 205. They differ only in order: the
  // default look draws its line first, the grouped one last.
  static void designDefaultSetup(ui::TableViewCell& cell);
  static void designGroupedSetup(ui::TableViewCell& cell);

  // A section header as wide as the table and as high as its delegate makes
  // the section's header; none when the delegate leaves that height to the
  // table. The default one has white bold 14 text on grey 170, the grouped
  // one grey 51 bold 14 text on a clear background.
  static std::shared_ptr<VTTableViewHeader> defaultHeaderLabelInSection(ui::TableView& table, int section);
  static std::shared_ptr<VTTableViewHeader> groupedHeaderLabelInSection(ui::TableView& table, int section);
  // A new plain cell: text grey 51 in the bold system font 18 that vanishes
  // when highlighted, a blue border around the text, the white and blue
  // backgrounds and the row line.
  static std::shared_ptr<ui::TableViewCell> instanceDefaultCell(ui::TableView& table, ui::TableViewCellStyle style,
                                                                const std::string& reuseIdentifier);
};
