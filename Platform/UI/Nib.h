// Layout files found by name, beside the storyboards (UI/Storyboard.h).
//
// What the platform loads from an interface file ("nib") is built in code
// here and registered under the file's name, so callers keep loading by name:
//
// - a screen: the name gives a factory of the controller (what
//   `initWithNibName:` makes); the screen lays out its views in loadView.
//       Nib::registerViewController("VTFeedbackViewController",
//                                   [] { return std::make_shared<VTFeedbackViewController>(); });
//       auto form = Nib::instantiateViewController<VTFeedbackViewController>("VTFeedbackViewController");
// - views: the name gives the file's top-level views, made for an owner
//   whose outlets and actions the factory connects (a cell, a panel, a view
//   that loads its content from a file with itself as the owner).
//       Nib::registerViews("VTIndicatorView", [](Responder* owner) { ... return {content}; });
//       auto content = Nib::firstViewNamed("VTIndicatorView", this);
//
// Once a file's views are made and connected, every view in them hears
// awakeFromNib(). A name may register both kinds; registering again replaces
// (a screen that lands replaces the stand-in registered before it).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "UI/View.h"
#include "UI/ViewController.h"

namespace ui {

class Nib {
 public:
  // The top-level views of the file, in the file's order; `owner` may be null.
  using ViewsFactory = std::function<std::vector<std::shared_ptr<View>>(Responder* owner)>;
  using ViewControllerFactory = std::function<std::shared_ptr<ViewController>()>;

  static void registerViews(const std::string& name, ViewsFactory factory);
  static void registerViewController(const std::string& name, ViewControllerFactory factory);
  static bool hasViews(const std::string& name);
  static bool hasViewController(const std::string& name);
  // Forgets every registration (tests).
  static void resetRegistry();

  // The file's top-level views made for `owner`; empty for an unknown name.
  static std::vector<std::shared_ptr<View>> loadNibNamed(const std::string& name, Responder* owner = nullptr);
  // The file's first top-level object as a view of class V; null for an
  // unknown name, an empty file or a first object of another class.
  template <class V = View>
  static std::shared_ptr<V> firstViewNamed(const std::string& name, Responder* owner = nullptr) {
    auto views = loadNibNamed(name, owner);
    return views.empty() ? nullptr : std::dynamic_pointer_cast<V>(views.front());
  }

  // A new screen of the file, knowing its nib name and awoken; null for an
  // unknown name or a screen of another class than VC.
  template <class VC = ViewController>
  static std::shared_ptr<VC> instantiateViewController(const std::string& name) {
    return std::dynamic_pointer_cast<VC>(makeViewController(name));
  }

 private:
  static std::shared_ptr<ViewController> makeViewController(const std::string& name);
};

// Sends awakeFromNib() to a view and every view below it, parents first.
void awakeFromNibTree(View& root);

}  // namespace ui
