// Alerts and action sheets. Both are views put above everything in the key
// window (so the renderer draws them like any view): a dimmed backdrop
// holding a panel of title, message and buttons. Touches outside the panel
// are dropped while one is shown.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "UI/Button.h"
#include "UI/Label.h"
#include "UI/View.h"

namespace ui {

class AlertView;
class ActionSheet;

class AlertViewDelegate {
 public:
  AlertViewDelegate() = default;
  AlertViewDelegate(const AlertViewDelegate&) {}
  AlertViewDelegate& operator=(const AlertViewDelegate&) { return *this; }
  virtual ~AlertViewDelegate() { *alive_ = nullptr; }
  virtual void willPresentAlertView(AlertView& alert) {}
  virtual void didPresentAlertView(AlertView& alert) {}
  virtual void clickedButtonAtIndex(AlertView& alert, int buttonIndex) {}
  virtual void willDismissWithButtonIndex(AlertView& alert, int buttonIndex) {}
  virtual void didDismissWithButtonIndex(AlertView& alert, int buttonIndex) {}

 private:
  friend class AlertView;
  // What an alert holds of its delegate: it reads null once the delegate is
  // gone, as the screen that showed an alert may go while the alert is still
  // on screen or fading out.
  std::shared_ptr<AlertViewDelegate*> alive_ = std::make_shared<AlertViewDelegate*>(this);
};

class ActionSheetDelegate {
 public:
  ActionSheetDelegate() = default;
  ActionSheetDelegate(const ActionSheetDelegate&) {}
  ActionSheetDelegate& operator=(const ActionSheetDelegate&) { return *this; }
  virtual ~ActionSheetDelegate() { *alive_ = nullptr; }
  virtual void willPresentActionSheet(ActionSheet& sheet) {}
  virtual void didPresentActionSheet(ActionSheet& sheet) {}
  virtual void clickedButtonAtIndex(ActionSheet& sheet, int buttonIndex) {}
  virtual void willDismissWithButtonIndex(ActionSheet& sheet, int buttonIndex) {}
  virtual void didDismissWithButtonIndex(ActionSheet& sheet, int buttonIndex) {}

 private:
  friend class ActionSheet;
  // What a sheet holds of its delegate: it reads null once the delegate is
  // gone, as the screen that showed a sheet may go while the sheet is still
  // up or sliding away.
  std::shared_ptr<ActionSheetDelegate*> alive_ = std::make_shared<ActionSheetDelegate*>(this);
};

// Seconds alerts and sheets take to come and go.
inline constexpr double kAlertFadeDuration = 0.2;
inline constexpr double kActionSheetSlideDuration = 0.3;

// The shared part: buttons by index, the panel, showing and dismissal.
class ModalPanelView : public View {
 public:
  int addButtonWithTitle(const std::string& title);
  int numberOfButtons() const { return static_cast<int>(titles_.size()); }
  std::string buttonTitleAtIndex(int index) const;
  int cancelButtonIndex() const { return cancelIndex_; }
  void setCancelButtonIndex(int i) { cancelIndex_ = i; }
  bool isVisible() const { return visible_; }
  View& panel() { return *panel_; }
  // The button showing an index (null when out of range or not shown).
  Button* buttonAtIndex(int index) const;

  // What a tap on a button does: clicked, then dismissal. Answers false when
  // the panel is not shown (or already going) or there is no such button.
  bool tapButton(int index);
  // Taps the button with that title; answers whether the tap was taken.
  bool tapButtonWithTitle(const std::string& title);
  // Dismisses as if the button had been tapped, without the clicked call.
  void dismissWithClickedButtonIndex(int index, bool animated);

  // Shown alerts and sheets, oldest first.
  static std::vector<ModalPanelView*> visiblePanels();
  static void dismissAll();
  // Takes every shown panel off the screen without telling its delegate: the
  // process that showed them is gone (a relaunch), and so may their delegates be.
  static void discardAll();

 protected:
  ModalPanelView();
  // Shows in the key window: lays out, adds above everything, animates in.
  void present(bool slideUp);
  virtual void buildPanel() = 0;
  virtual void notifyWillPresent() = 0;
  virtual void notifyDidPresent() = 0;
  virtual void notifyClicked(int index) = 0;
  virtual void notifyWillDismiss(int index) = 0;
  virtual void notifyDidDismiss(int index) = 0;
  void clearPanel();

  std::vector<std::string> titles_;
  int cancelIndex_ = -1;
  std::shared_ptr<View> panel_;
  std::vector<std::shared_ptr<Button>> buttons_;

 private:
  bool visible_ = false;
  bool dismissing_ = false;
  bool slideUp_ = false;
};

class AlertView : public ModalPanelView {
 public:
  AlertView(std::string title, std::string message, AlertViewDelegate* delegate, std::string cancelButtonTitle,
            std::vector<std::string> otherButtonTitles = {});
  static std::shared_ptr<AlertView> make(std::string title, std::string message, AlertViewDelegate* delegate,
                                         std::string cancelButtonTitle, std::vector<std::string> otherButtonTitles = {});

  const std::string& title() const { return title_; }
  void setTitle(const std::string& t) { title_ = t; }
  const std::string& message() const { return message_; }
  void setMessage(const std::string& m) { message_ = m; }
  // Null once the delegate is destroyed.
  AlertViewDelegate* delegate() const {
    auto alive = delegate_.lock();
    return alive ? *alive : nullptr;
  }
  void setDelegate(AlertViewDelegate* d) { delegate_ = d ? d->alive_ : nullptr; }
  // The first button after the cancel button (-1 when none).
  int firstOtherButtonIndex() const;

  void show();

  // The newest alert on screen.
  static AlertView* topAlert();

 protected:
  void buildPanel() override;
  void notifyWillPresent() override;
  void notifyDidPresent() override;
  void notifyClicked(int index) override;
  void notifyWillDismiss(int index) override;
  void notifyDidDismiss(int index) override;

 private:
  std::string title_, message_;
  std::weak_ptr<AlertViewDelegate*> delegate_;
};

class ActionSheet : public ModalPanelView {
 public:
  // Buttons: the destructive one first, then the others, the cancel one last.
  ActionSheet(std::string title, ActionSheetDelegate* delegate, std::string cancelButtonTitle,
              std::string destructiveButtonTitle, std::vector<std::string> otherButtonTitles = {});
  static std::shared_ptr<ActionSheet> make(std::string title, ActionSheetDelegate* delegate,
                                           std::string cancelButtonTitle, std::string destructiveButtonTitle,
                                           std::vector<std::string> otherButtonTitles = {});

  const std::string& title() const { return title_; }
  // Null once the delegate is destroyed.
  ActionSheetDelegate* delegate() const {
    auto alive = delegate_.lock();
    return alive ? *alive : nullptr;
  }
  void setDelegate(ActionSheetDelegate* d) { delegate_ = d ? d->alive_ : nullptr; }
  int destructiveButtonIndex() const { return destructiveIndex_; }
  void setDestructiveButtonIndex(int i) { destructiveIndex_ = i; }
  int firstOtherButtonIndex() const;

  // Shows over the window the view is in.
  void showInView(View* view);

  static ActionSheet* topSheet();

 protected:
  void buildPanel() override;
  void notifyWillPresent() override;
  void notifyDidPresent() override;
  void notifyClicked(int index) override;
  void notifyWillDismiss(int index) override;
  void notifyDidDismiss(int index) override;

 private:
  std::string title_;
  std::weak_ptr<ActionSheetDelegate*> delegate_;
  int destructiveIndex_ = -1;
};

}  // namespace ui
