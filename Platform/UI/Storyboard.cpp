/*
 * Keeps one registry of scenes and segues for the whole process and makes screens from it. A
 * Storyboard object holds just its name, so lookups go back to the registry and see what is
 * registered at that moment. Screens made here are marked with their storyboard and scene
 * identifier, and performing a segue depends on those marks to find its starting scene.
 */
#include "UI/Storyboard.h"

#include <map>

#include "Base/Log.h"
#include "UI/NavigationController.h"

namespace ui {

namespace {
struct Board {
  std::map<std::string, Storyboard::Factory> scenes;
  std::string initial;
  std::map<std::pair<std::string, std::string>, Storyboard::Segue> segues;
};
// The map is built on first use, so registrations that run during static initialisation still find
// it ready.
std::map<std::string, Board>& boards() {
  static std::map<std::string, Board> b;
  return b;
}
}  // namespace

// Indexing creates a missing board, so scenes, segues and the initial scene can be registered in
// any order. Registering an identifier again replaces its factory.
void Storyboard::registerScene(const std::string& storyboard, const std::string& sceneId, Factory factory) {
  boards()[storyboard].scenes[sceneId] = std::move(factory);
}

void Storyboard::setInitialScene(const std::string& storyboard, const std::string& sceneId) {
  boards()[storyboard].initial = sceneId;
}

void Storyboard::registerSegue(const std::string& storyboard, const std::string& source, const std::string& segueId,
                               Segue segue) {
  boards()[storyboard].segues[{source, segueId}] = std::move(segue);
}

void Storyboard::resetRegistry() { boards().clear(); }

std::shared_ptr<Storyboard> Storyboard::storyboardWithName(const std::string& name) {
  if (!boards().count(name)) return nullptr;
  return std::make_shared<Storyboard>(name);
}

std::shared_ptr<ViewController> Storyboard::instantiateViewControllerWithIdentifier(const std::string& sceneId) {
  auto b = boards().find(name_);
  if (b == boards().end()) return nullptr;
  auto f = b->second.scenes.find(sceneId);
  // Calling an empty std::function throws, so an empty factory counts as an unknown scene.
  if (f == b->second.scenes.end() || !f->second) {
    base::Log::debug() << "storyboard " << name_ << ": no scene " << sceneId;
    return nullptr;
  }
  auto vc = f->second();
  if (!vc) return nullptr;
  // This needs the storyboard to be owned by a shared_ptr; shared_from_this throws otherwise.
  vc->setStoryboard(shared_from_this());
  vc->setRestorationIdentifier(sceneId);
  return vc;
}

std::shared_ptr<ViewController> Storyboard::instantiateInitialViewController() {
  auto b = boards().find(name_);
  if (b == boards().end() || b->second.initial.empty()) return nullptr;
  return instantiateViewControllerWithIdentifier(b->second.initial);
}

const Storyboard::Segue* Storyboard::segue(const std::string& source, const std::string& segueId) const {
  auto b = boards().find(name_);
  if (b == boards().end()) return nullptr;
  auto s = b->second.segues.find({source, segueId});
  return s == b->second.segues.end() ? nullptr : &s->second;
}

void ViewController::performSegueWithIdentifier(const std::string& identifier, const std::any& sender) {
  // A segue is looked up from this screen's scene, or from the nearest ancestor made from a scene.
  ViewController* source = this;
  while (source && !source->storyboard()) source = source->parentViewController();
  if (!source) {
    base::Log::debug() << "segue " << identifier << ": screen has no storyboard";
    return;
  }
  const Storyboard::Segue* s = source->storyboard()->segue(source->restorationIdentifier(), identifier);
  if (!s) s = storyboard_ ? storyboard_->segue(sceneId_, identifier) : nullptr;
  if (!s) {
    base::Log::debug() << "segue " << identifier << ": not registered";
    return;
  }
  // Copied because the factory and prepareForSegue run other code, and a change to the registry
  // there could leave s dangling.
  Storyboard::Segue chosen = *s;
  auto dest = source->storyboard()->instantiateViewControllerWithIdentifier(chosen.destinationScene);
  if (!dest) return;
  StoryboardSegue segue(identifier, this, dest);
  // Holds this screen until the call ends, even if the preparation drops its other owners.
  auto keep = shared_from_this();
  prepareForSegue(segue, sender);
  // A push from a screen with no navigation controller falls through and is presented modally
  // instead.
  if (chosen.kind == SegueKind::Push) {
    if (NavigationController* nav = navigationController()) {
      nav->pushViewController(dest, chosen.animated);
      return;
    }
  }
  dest->setModalTransitionStyle(chosen.transition);
  dest->setModalPresentationStyle(chosen.presentation);
  presentViewController(dest, chosen.animated);
}

}  // namespace ui
