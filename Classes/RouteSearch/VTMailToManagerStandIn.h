// STAND-IN for the mail and LINE composer of reminders and sharing
// (VTMailToManager), until it lands: each hand-over presents a thin screen
// naming the message it would compose. When the real composer lands, delete
// this pair and include its header in VTTransitResultController.cpp.
#pragma once

#include "Base/Value.h"
#include "UI/ViewController.h"

class VTMailToManager {
 public:
  static VTMailToManager& sharedManager();

  // The route shown, the reply's trainDoc.condition node, and whether the
  // canned-message picker comes first.
  void sendMailTo(ui::ViewController& presenter, const base::Value& route, const base::Value& condition,
                  bool showMessagePicker);
  void sendLineTo(ui::ViewController& presenter, const base::Value& route, const base::Value& condition,
                  bool showMessagePicker);

 private:
  VTMailToManager() = default;
};
