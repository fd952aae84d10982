/*
 * Shows a mail form inside a navigation controller and turns its fields into a MailMessage. The
 * fields are the only store of the draft: setters write into them, and message() reads them back
 * when the mail is sent. Both buttons end in finish, which tells the delegate once and closes the
 * form to further taps, except that a failed send reports directly and leaves it open.
 */
#include "Services/MailComposeViewController.h"

#include "UI/NavigationBar.h"

namespace svc {

namespace {

// Shares the fields with the composer and adds them to its view in the order given, once the view
// loads.
class MailFormController : public ui::ViewController {
 public:
  explicit MailFormController(std::vector<std::shared_ptr<FormField>> rows) : rows_(std::move(rows)) {}
  void viewDidLoad() override {
    for (auto& r : rows_) view()->addSubview(r);
  }

 private:
  std::vector<std::shared_ptr<FormField>> rows_;
};

std::string joined(const std::vector<std::string>& list) {
  std::string out;
  for (const auto& a : list) {
    if (!out.empty()) out += ", ";
    out += a;
  }
  return out;
}

// Reads back what joined writes, and also takes ";" as a separator. Pieces are trimmed and blank
// ones dropped, so "a@x, ; b@y" gives two addresses.
std::vector<std::string> split(const std::string& text) {
  std::vector<std::string> out;
  std::string cur;
  auto flush = [&] {
    auto b = cur.find_first_not_of(" \t");
    auto e = cur.find_last_not_of(" \t");
    if (b != std::string::npos) out.push_back(cur.substr(b, e - b + 1));
    cur.clear();
  };
  for (char c : text) {
    if (c == ',' || c == ';') {
      flush();
    } else {
      cur += c;
    }
  }
  // The last address has no separator behind it and needs its own flush.
  flush();
  return out;
}

}  // namespace

MailComposeViewController::MailComposeViewController() {
  // Each row starts one unit below the one above: 64 + 44 ends at 108, and the next begins at 109.
  to_ = std::make_shared<FormField>(ui::Rect(0, 64, 320, 44), "宛先:");
  cc_ = std::make_shared<FormField>(ui::Rect(0, 109, 320, 44), "Cc:");
  subject_ = std::make_shared<FormField>(ui::Rect(0, 154, 320, 44), "件名:");
  body_ = std::make_shared<FormField>(ui::Rect(0, 199, 320, 369), "", true);
  form_ = std::make_shared<MailFormController>(std::vector<std::shared_ptr<FormField>>{to_, cc_, subject_, body_});
  // The button and field callbacks hold a bare this, so they must not run once the composer is
  // destroyed.
  form_->navigationItem().setLeftBarButtonItem(
      ui::BarButtonItem::withTitle("キャンセル", ui::BarButtonItemStyle::Plain, [this](ui::BarButtonItem&) { cancel(); }));
  form_->navigationItem().setRightBarButtonItem(
      ui::BarButtonItem::withTitle("送信", ui::BarButtonItemStyle::Done, [this](ui::BarButtonItem&) { send(); }));
  subject_->onChange = [this](FormField& f) { form_->navigationItem().setTitle(f.text().empty() ? "新規メッセージ" : f.text()); };
  form_->navigationItem().setTitle("新規メッセージ");
  pushViewController(form_, false);
}

void MailComposeViewController::setToRecipients(const std::vector<std::string>& to) { to_->setText(joined(to)); }
void MailComposeViewController::setCcRecipients(const std::vector<std::string>& cc) { cc_->setText(joined(cc)); }
void MailComposeViewController::setSubject(const std::string& subject) { subject_->setText(subject); }
void MailComposeViewController::setMessageBody(const std::string& body, bool) { body_->setText(body); }

MailMessage MailComposeViewController::message() const {
  MailMessage m;
  m.toRecipients = split(to_->text());
  m.ccRecipients = split(cc_->text());
  m.subject = subject_->text();
  m.body = body_->text();
  return m;
}

void MailComposeViewController::cancel() { finish(MailComposeResult::cancelled, std::nullopt); }

void MailComposeViewController::send() {
  // Checked before anything is written, or a second tap after success would put a second file into
  // the outbox.
  if (finished_) return;
  Error error;
  auto path = MailComposer::send(message(), &error);
  if (path) {
    // Stored before finish, so the delegate can already read sentPath() when it is told.
    sentPath_ = *path;
    finish(MailComposeResult::sent, std::nullopt);
    return;
  }
  // The form keeps what the user wrote: the delegate hears of the failure,
  // and "送信" may be tried again or the mail cancelled.
  if (delegate_) delegate_->mailComposeController(*this, MailComposeResult::failed, error);
}

void MailComposeViewController::finish(MailComposeResult result, const std::optional<Error>& error) {
  if (finished_) return;
  // Set before the delegate is called, so a cancel() or send() made from inside that call does
  // nothing.
  finished_ = true;
  if (delegate_) delegate_->mailComposeController(*this, result, error);
}

}  // namespace svc
