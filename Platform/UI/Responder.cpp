/*
 * Keeps the process's single first responder and passes unhandled touch and motion events up the
 * nextResponder() chain. becomeFirstResponder() asks the current holder to resign before it takes
 * the slot, and the destructor empties the slot so that it does not point at a dead object. The
 * event methods are the base versions: an override that still wants the responders above it to
 * hear an event has to call them, and the walk ends where nextResponder() answers null.
 */
#include "UI/Responder.h"

#include "UI/View.h"

namespace ui {

namespace {
// Returned by reference so that callers can assign the slot as well as read it.
Responder*& currentFirstResponder() {
  static Responder* r = nullptr;
  return r;
}
}  // namespace

Point Touch::locationInView(const View* v) const {
  return v ? v->convertPointFrom(location_, nullptr) : location_;
}

Point Touch::previousLocationInView(const View* v) const {
  return v ? v->convertPointFrom(previous_, nullptr) : previous_;
}

Responder::~Responder() {
  if (currentFirstResponder() == this) currentFirstResponder() = nullptr;
}

Responder* Responder::firstResponder() { return currentFirstResponder(); }

bool Responder::becomeFirstResponder() {
  if (isFirstResponder()) return true;
  if (!canBecomeFirstResponder()) return false;
  Responder* current = currentFirstResponder();
  // A holder that refuses to resign keeps the slot, and this responder does not get it.
  if (current && !current->resignFirstResponder()) return false;
  currentFirstResponder() = this;
  return true;
}

bool Responder::resignFirstResponder() {
  if (!canResignFirstResponder()) return false;
  // Resigning while another responder is first still answers true but leaves that one in place.
  if (currentFirstResponder() == this) currentFirstResponder() = nullptr;
  return true;
}

void Responder::touchesBegan(const TouchSet& t, const Event& e) {
  if (Responder* n = nextResponder()) n->touchesBegan(t, e);
}
void Responder::touchesMoved(const TouchSet& t, const Event& e) {
  if (Responder* n = nextResponder()) n->touchesMoved(t, e);
}
void Responder::touchesEnded(const TouchSet& t, const Event& e) {
  if (Responder* n = nextResponder()) n->touchesEnded(t, e);
}
void Responder::touchesCancelled(const TouchSet& t, const Event& e) {
  if (Responder* n = nextResponder()) n->touchesCancelled(t, e);
}
void Responder::motionBegan(EventSubtype m, const Event& e) {
  if (Responder* n = nextResponder()) n->motionBegan(m, e);
}
void Responder::motionEnded(EventSubtype m, const Event& e) {
  if (Responder* n = nextResponder()) n->motionEnded(m, e);
}
void Responder::motionCancelled(EventSubtype m, const Event& e) {
  if (Responder* n = nextResponder()) n->motionCancelled(m, e);
}

}  // namespace ui
