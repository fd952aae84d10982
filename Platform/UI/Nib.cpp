/*
 * Keeps two tables from a name to a factory, one for lists of views and one for controllers, and
 * runs the factory anew on each load. A load finds the entry, copies the factory, calls it, and
 * sends awakeFromNib only after it has returned. Nothing made here is kept, so the caller holds
 * the result.
 */
#include "UI/Nib.h"

#include <map>

#include "Base/Log.h"

namespace ui {

namespace {
struct Registry {
  std::map<std::string, Nib::ViewsFactory> views;
  std::map<std::string, Nib::ViewControllerFactory> controllers;
};
Registry& registry() {
  // Built on first use, so a registration made while another source file's statics are being set
  // up still finds the tables ready.
  static Registry r;
  return r;
}
}  // namespace

void Nib::registerViews(const std::string& name, ViewsFactory factory) {
  registry().views[name] = std::move(factory);
}

void Nib::registerViewController(const std::string& name, ViewControllerFactory factory) {
  registry().controllers[name] = std::move(factory);
}

bool Nib::hasViews(const std::string& name) { return registry().views.count(name) != 0; }

bool Nib::hasViewController(const std::string& name) { return registry().controllers.count(name) != 0; }

void Nib::resetRegistry() {
  registry().views.clear();
  registry().controllers.clear();
}

std::vector<std::shared_ptr<View>> Nib::loadNibNamed(const std::string& name, Responder* owner) {
  auto it = registry().views.find(name);
  // An empty std::function would throw when called, so it is treated as an unknown name.
  if (it == registry().views.end() || !it->second) {
    base::Log::debug() << "layout file " << name << ": no views registered";
    return {};
  }
  // A copy: a factory may register other files while it runs.
  ViewsFactory factory = it->second;
  std::vector<std::shared_ptr<View>> views = factory(owner);
  // Nulls must go before the loop below, which dereferences each entry.
  std::erase(views, nullptr);
  for (auto& v : views) awakeFromNibTree(*v);
  return views;
}

std::shared_ptr<ViewController> Nib::makeViewController(const std::string& name) {
  auto it = registry().controllers.find(name);
  if (it == registry().controllers.end() || !it->second) {
    base::Log::debug() << "layout file " << name << ": no screen registered";
    return nullptr;
  }
  ViewControllerFactory factory = it->second;
  std::shared_ptr<ViewController> vc = factory();
  if (!vc) return nullptr;
  // Set before waking, so awakeFromNib can already read the name.
  vc->setNibName(name);
  vc->awakeFromNib();
  return vc;
}

void awakeFromNibTree(View& root) {
  root.awakeFromNib();
  // A copy: a view may change its subviews when it wakes.
  auto subviews = root.subviews();
  for (auto& v : subviews) awakeFromNibTree(*v);
}

}  // namespace ui
