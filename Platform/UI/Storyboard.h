// Screens laid out in code, found the way layout files find them: a
// storyboard is a registry of scene factories by storyboard name and scene
// identifier, with segues by identifier from a scene to another.
#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>

#include "UI/ViewController.h"

namespace ui {

enum class SegueKind { Push = 0, Modal = 1 };

class StoryboardSegue {
 public:
  StoryboardSegue(std::string identifier, ViewController* source, std::shared_ptr<ViewController> destination)
      : identifier_(std::move(identifier)), source_(source), destination_(std::move(destination)) {}
  const std::string& identifier() const { return identifier_; }
  ViewController* sourceViewController() const { return source_; }
  ViewController* destinationViewController() const { return destination_.get(); }
  const std::shared_ptr<ViewController>& sharedDestination() const { return destination_; }

 private:
  std::string identifier_;
  ViewController* source_;
  std::shared_ptr<ViewController> destination_;
};

class Storyboard : public std::enable_shared_from_this<Storyboard> {
 public:
  using Factory = std::function<std::shared_ptr<ViewController>()>;
  struct Segue {
    std::string destinationScene;
    SegueKind kind = SegueKind::Push;
    bool animated = true;
    ModalTransitionStyle transition = ModalTransitionStyle::CoverVertical;
    ModalPresentationStyle presentation = ModalPresentationStyle::FullScreen;
  };

  // Registration (screens register themselves at start-up).
  static void registerScene(const std::string& storyboard, const std::string& sceneId, Factory factory);
  static void setInitialScene(const std::string& storyboard, const std::string& sceneId);
  static void registerSegue(const std::string& storyboard, const std::string& sourceSceneId,
                            const std::string& segueId, Segue segue);
  // Forgets every registration (tests).
  static void resetRegistry();

  // The storyboard of that name, or null when nothing is registered under it.
  static std::shared_ptr<Storyboard> storyboardWithName(const std::string& name);

  const std::string& name() const { return name_; }
  // A new screen of the scene (null for an unknown identifier); the screen
  // knows its storyboard and scene.
  std::shared_ptr<ViewController> instantiateViewControllerWithIdentifier(const std::string& sceneId);
  std::shared_ptr<ViewController> instantiateInitialViewController();
  // The segue leaving a scene under an identifier, if registered.
  const Segue* segue(const std::string& sourceSceneId, const std::string& segueId) const;

  explicit Storyboard(std::string name) : name_(std::move(name)) {}

 private:
  std::string name_;
};

}  // namespace ui
