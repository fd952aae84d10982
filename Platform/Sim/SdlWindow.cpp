// The simulator window: the device's screen drawn by the renderer into an
// SDL texture. The mouse is a finger, the wheel a short drag, control and
// the wheel a pinch about the pointer, typed text (SDL text input, so input
// methods work) goes to the first responder.
#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <deque>
#include <memory>

#include "Base/RunLoop.h"
#include "Render/CairoGraphicsContext.h"
#include "Render/FrameBuffer.h"
#include "Sim/ScriptRunner.h"
#include "Sim/Simulator.h"
#include "UI/Animation.h"
#include "UI/StatusBar.h"
#include "UI/View.h"

namespace sim {

namespace {

// The screen size in points; multiplied by the scale option it gives the window size in pixels.
constexpr double kScreenWidth = 320, kScreenHeight = 568;
constexpr double kFrameSeconds = 1.0 / 60;
constexpr double kWheelPoints = 40;  // one wheel notch drags this far
constexpr double kWheelZoom = 1.1;    // one notch with control spreads the fingers this much
// The fingers of a wheel pinch lift this long after the last notch.
constexpr double kPinchLiftSeconds = 0.25;

// Seconds on the steady clock, which does not jump when the system time is set. Due times, frame
// pacing and the pinch's lift all compare values from here, so they must not be mixed with another
// clock.
double realSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Owns the SDL window and turns its events into calls on the device. open must succeed before run
// is called, since drawing uses the renderer and texture made there. Everything then happens
// inside pump: events, queued touches, loop work and redrawing, in that order.
class Simulator {
 public:
  Simulator(const Options& options, Device& device) : options_(options), device_(device) {}
  ~Simulator();

  bool open();
  int run(const std::string& scriptText);

 private:
  // One step of a wheel drag, to be sent once realSeconds reaches its due time.
  struct SyntheticTouch {
    double due;
    ui::TouchPhase phase;
    ui::Point point;
  };

  void pump(double seconds);
  void handleEvent(const SDL_Event& e);
  void handleKey(const SDL_KeyboardEvent& key);
  void runSynthetic();
  void pinchWheel(int notches);
  void redrawIfNeeded(bool force = false);
  void drawOverlay(render::CairoGraphicsContext& ctx);
  // Writes what the window shows now (overlays included) as a PNG.
  bool writeFrame(const std::string& path);
  // Mouse positions arrive in window pixels, the device expects points: at scale 2, pixel (100,
  // 40) is point (50, 20).
  ui::Point toPoints(int x, int y) const { return {x / options_.scale, y / options_.scale}; }

  // Both references are only borrowed, so the options and the device must outlive this object.
  const Options& options_;
  Device& device_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int pixelWidth_ = 0, pixelHeight_ = 0;
  bool quit_ = false;
  // True only between a left press that was passed on and its release; motion and release are
  // ignored otherwise, so the device gets no move or end without a beginning.
  bool mouseDown_ = false;
  bool promptOpen_ = false;
  std::string prompt_;
  // Set when something outside the view tree changes, such as the prompt or the orientation label,
  // which the view change count need not show.
  bool overlayDirty_ = true;
  // Starts at the largest value so that the first comparison with the change count finds a
  // difference.
  std::uint64_t drawnChange_ = ~0ull;
  double lastDraw_ = 0;
  // The status bar's time when last drawn, and when it was last looked at.
  std::string drawnTime_;
  double lastClockCheck_ = 0;
  // A pinch made with the wheel: its centre, spread and when it lifts.
  bool pinching_ = false;
  ui::Point pinchCentre_;
  double pinchScale_ = 1, pinchLift_ = 0;
  // Ordered by due time, as runSynthetic looks only at the front. While it holds anything, mouse
  // presses and further wheel turns are ignored.
  std::deque<SyntheticTouch> synthetic_;
  std::unique_ptr<render::FrameBuffer> frame_;
};

// Also cleans up after an open that failed halfway, hence the null checks. The order is the
// reverse of creation: the texture belongs to the renderer, and the renderer to the window.
Simulator::~Simulator() {
  if (SDL_IsTextInputActive()) SDL_StopTextInput();
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

// Makes the window, renderer and texture in turn, each needing the one before. On failure it
// prints the reason and leaves what was made to the destructor.
bool Simulator::open() {
  SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "VeloraTransit: no display (%s); use --headless\n", SDL_GetError());
    return false;
  }
  pixelWidth_ = static_cast<int>(kScreenWidth * options_.scale);
  pixelHeight_ = static_cast<int>(kScreenHeight * options_.scale);
  window_ = SDL_CreateWindow("VeloraTransit", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, pixelWidth_,
                             pixelHeight_, SDL_WINDOW_SHOWN);
  if (!window_) {
    std::fprintf(stderr, "VeloraTransit: cannot open a window: %s\n", SDL_GetError());
    return false;
  }
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  // Without a usable graphics driver the software renderer still gives a working window.
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    std::fprintf(stderr, "VeloraTransit: cannot draw in the window: %s\n", SDL_GetError());
    return false;
  }
  // Cairo's ARGB32 is 32-bit native-endian ARGB, which is SDL's ARGB8888.
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, pixelWidth_,
                               pixelHeight_);
  if (!texture_) {
    std::fprintf(stderr, "VeloraTransit: cannot make a texture: %s\n", SDL_GetError());
    return false;
  }
  // Typed characters arrive as SDL_TEXTINPUT events only while text input is on, so it stays on
  // until the destructor.
  SDL_StartTextInput();
  return true;
}

// Draws once, plays the script if it has commands, then pumps until the user quits, unless the
// options ask to exit after the script. A script that fails sets the exit code to 1 but does not
// by itself close the window.
int Simulator::run(const std::string& scriptText) {
  redrawIfNeeded(true);
  int code = 0;
  Script script = parseScript(scriptText);
  if (!script.commands.empty()) {
    // No reply callback is passed: pump runs in real time, so replies can arrive while a wait
    // passes.
    ScriptRunner runner(
        device_, [this](double s) { pump(s); },
        [this](const std::string& path) { return writeFrame(path); });
    std::string error;
    if (!runner.run(script, &error)) {
      std::fprintf(stderr, "VeloraTransit: script stopped: %s\n", error.c_str());
      code = 1;
    }
    if (!options_.screenshot.empty() && !writeFrame(options_.screenshot)) code = 1;
    if (options_.exitAfterScript) return code;
  }
  while (!quit_) pump(0.25);
  return code;
}

// Keeps the window alive for the given real time. The body runs at least once, so pump(0) still
// handles waiting events, runs loop work and redraws if needed. Quitting cuts the time short.
void Simulator::pump(double seconds) {
  base::RunLoop& loop = base::RunLoop::main();
  double end = realSeconds() + seconds;
  do {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(e);
    runSynthetic();
    loop.runOnce(0);
    redrawIfNeeded();
    double left = end - realSeconds();
    if (quit_ || left <= 0) break;
    // Sleep until the next frame, or until work is posted to the loop.
    loop.runOnce(std::min(left, kFrameSeconds / 2));
  } while (!quit_);
}

// The first notch puts the fingers down at the pointer, and the centre stays there for the whole
// pinch even if the mouse moves. Each notch multiplies the spread: three forward give 1.1 to the
// power 3, about 1.33, and one back divides by 1.1.
void Simulator::pinchWheel(int notches) {
  double now = realSeconds();
  if (!pinching_) {
    int mx = 0, my = 0;
    SDL_GetMouseState(&mx, &my);
    pinching_ = true;
    pinchCentre_ = toPoints(mx, my);
    pinchScale_ = 1;
    device_.pinch(PinchPhase::Began, pinchCentre_, 1);
  }
  pinchScale_ *= std::pow(kWheelZoom, notches);
  device_.pinch(PinchPhase::Changed, pinchCentre_, pinchScale_);
  // Each notch pushes the lift back, so a steady turn of the wheel remains a single pinch.
  pinchLift_ = now + kPinchLiftSeconds;
}

void Simulator::runSynthetic() {
  double now = realSeconds();
  if (pinching_ && now >= pinchLift_) {
    pinching_ = false;
    device_.pinch(PinchPhase::Ended, pinchCentre_, pinchScale_);
  }
  // After a slow pass several touches may be due; they are sent in their queued order, none
  // skipped.
  while (!synthetic_.empty() && synthetic_.front().due <= now) {
    SyntheticTouch t = synthetic_.front();
    synthetic_.pop_front();
    if (t.phase == ui::TouchPhase::Began) device_.touchBegan(t.point);
    if (t.phase == ui::TouchPhase::Moved) device_.touchMoved(t.point);
    if (t.phase == ui::TouchPhase::Ended) device_.touchEnded(t.point);
  }
}

void Simulator::handleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_MOUSEBUTTONDOWN:
      // A press during a wheel drag is dropped, as the device would otherwise see two touches
      // mixed together. mouseDown_ then stays false, so its motion and release are dropped too.
      if (e.button.button == SDL_BUTTON_LEFT && synthetic_.empty()) {
        mouseDown_ = true;
        device_.touchBegan(toPoints(e.button.x, e.button.y));
      }
      break;
    case SDL_MOUSEMOTION:
      if (mouseDown_) device_.touchMoved(toPoints(e.motion.x, e.motion.y));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
        mouseDown_ = false;
        device_.touchEnded(toPoints(e.button.x, e.button.y));
      }
      break;
    case SDL_MOUSEWHEEL: {
      // A wheel turn would put a second finger down while the mouse or an earlier wheel drag is
      // still touching.
      if (mouseDown_ || !synthetic_.empty()) break;
      if (SDL_GetModState() & KMOD_CTRL) {
        pinchWheel(e.wheel.y);
        break;
      }
      int mx = 0, my = 0;
      SDL_GetMouseState(&mx, &my);
      ui::Point from = toPoints(mx, my);
      // One notch up at (100, 200) drags the finger down 40 points: moves to y 210, 220, 230 and
      // 240 at one frame apart, then the lift at 240 one frame later.
      double dy = e.wheel.y * kWheelPoints, dx = -e.wheel.x * kWheelPoints;
      // A short drag: content follows the wheel as it follows a finger.
      double now = realSeconds();
      synthetic_.push_back({now, ui::TouchPhase::Began, from});
      for (int i = 1; i <= 4; ++i) {
        synthetic_.push_back({now + i * kFrameSeconds, ui::TouchPhase::Moved,
                              {from.x + dx * i / 4, from.y + dy * i / 4}});
      }
      synthetic_.push_back({now + 5 * kFrameSeconds, ui::TouchPhase::Ended, {from.x + dx, from.y + dy}});
      break;
    }
    case SDL_TEXTINPUT:
      if (promptOpen_) {
        prompt_ += e.text.text;
        overlayDirty_ = true;
      } else {
        device_.typeText(e.text.text);
      }
      break;
    case SDL_KEYDOWN:
      handleKey(e.key);
      break;
    case SDL_WINDOWEVENT:
      // The system may have lost the window's contents, so the frame is drawn again even if no
      // view changed.
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED) overlayDirty_ = true;
      break;
    default:
      break;
  }
}

// While the URL prompt is open it takes every key, so Escape closes the prompt instead of the
// window and Backspace does not reach the application. Printable characters come through
// handleEvent as text input instead.
void Simulator::handleKey(const SDL_KeyboardEvent& key) {
  SDL_Keycode k = key.keysym.sym;
  if (promptOpen_) {
    if (k == SDLK_ESCAPE) {
      promptOpen_ = false;
    } else if (k == SDLK_RETURN || k == SDLK_KP_ENTER) {
      promptOpen_ = false;
      if (!prompt_.empty()) device_.openURL(prompt_);
    } else if (k == SDLK_BACKSPACE && !prompt_.empty()) {
      // Remove one UTF-8 character.
      std::size_t n = prompt_.size() - 1;
      while (n > 0 && (static_cast<unsigned char>(prompt_[n]) & 0xC0) == 0x80) --n;
      // Continuation bytes were stepped over to reach the lead byte. For an "a" followed by a
      // three-byte character, n goes from 3 to 1, and only the "a" is left.
      prompt_.resize(n);
    }
    overlayDirty_ = true;
    return;
  }
  switch (k) {
    case SDLK_ESCAPE:
      quit_ = true;
      break;
    case SDLK_BACKSPACE:
      device_.deleteBackward();
      break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      device_.returnKey();
      break;
    case SDLK_F1:
      device_.setOrientation(turnedLeft(device_.orientation()));
      overlayDirty_ = true;
      break;
    case SDLK_F2:
      device_.setOrientation(turnedRight(device_.orientation()));
      overlayDirty_ = true;
      break;
    case SDLK_F3:
      device_.shake();
      break;
    case SDLK_F4:
      if (device_.isInBackground()) {
        device_.enterForeground();
      } else {
        device_.enterBackground();
      }
      overlayDirty_ = true;
      break;
    case SDLK_F5:
      promptOpen_ = true;
      // The prompt starts empty each time, so a URL that was cancelled or opened before does not
      // come back.
      prompt_.clear();
      overlayDirty_ = true;
      break;
    default:
      break;
  }
}

// Draws in points on top of the device's screen, as the last step of a frame. The prompt comes
// last, and so covers whatever lies beneath it at the top.
void Simulator::drawOverlay(render::CairoGraphicsContext& ctx) {
  ui::TextStyle style;
  style.font = ui::Font::boldSystemFont(13);
  style.color = ui::Color::white();
  style.verticallyCentered = true;
  if (device_.isInBackground()) {
    // The home screen is on screen; say how to get back.
    ui::TextStyle hint = style;
    hint.font = ui::Font::systemFont(11);
    hint.color = ui::Color::white(0.7);
    hint.alignment = ui::TextAlignment::Center;
    ctx.drawText("F4 to return to the app", ui::Rect(0, kScreenHeight - 30, kScreenWidth, 20), hint);
  }
  if (device_.orientation() != Orientation::Portrait) {
    ctx.setFillColor(ui::Color(0.1, 0.1, 0.1, 0.7));
    ctx.fillRect(ui::Rect(0, kScreenHeight - 18, kScreenWidth, 18));
    ui::TextStyle small = style;
    small.font = ui::Font::systemFont(11);
    small.alignment = ui::TextAlignment::Center;
    ctx.drawText(device_.orientation() == Orientation::LandscapeLeft ? "Landscape left" : "Landscape right",
                 ui::Rect(0, kScreenHeight - 18, kScreenWidth, 18), small);
  }
  if (promptOpen_) {
    ctx.setFillColor(ui::Color(0.12, 0.12, 0.14, 0.95));
    ctx.fillRect(ui::Rect(0, 0, kScreenWidth, 44));
    style.font = ui::Font::systemFont(13);
    // Cutting at the head keeps the end of a long URL, where the user is typing, in sight.
    style.lineBreakMode = ui::LineBreakMode::TruncateHead;
    ctx.drawText("URL: " + prompt_ + "_", ui::Rect(8, 0, kScreenWidth - 16, 44), style);
  }
}

// The forced redraw brings the frame up to date first, skipping the frame rate limit; it also
// creates the frame if nothing has been drawn yet.
bool Simulator::writeFrame(const std::string& path) {
  redrawIfNeeded(true);
  if (!frame_ || !frame_->writePNG(path)) return false;
  std::printf("VeloraTransit: screenshot written to %s\n", path.c_str());
  std::fflush(stdout);
  return true;
}

// Draws only when something changed, and at most once per kFrameSeconds; force overrides both
// limits. Running animations count as a change on every pass.
void Simulator::redrawIfNeeded(bool force) {
  double now = realSeconds();
  std::uint64_t change = ui::View::changeCount();
  // The home screen's clock and the status bar's time move without any view
  // changing.
  bool clockDue = device_.isInBackground() && now - lastDraw_ >= 1;
  if (now - lastClockCheck_ >= 1) {
    lastClockCheck_ = now;
    std::string time = ui::StatusBar::timeText();
    if (time != drawnTime_) {
      drawnTime_ = time;
      clockDue = true;
    }
  }
  bool changed = force || overlayDirty_ || clockDue || change != drawnChange_ || ui::runningAnimationCount() > 0;
  if (!changed || (!force && now - lastDraw_ < kFrameSeconds)) return;
  lastDraw_ = now;
  drawnChange_ = change;
  overlayDirty_ = false;

  // Made with the same pixel size as the texture, because the upload below copies the whole frame
  // into it.
  if (!frame_) frame_ = std::make_unique<render::FrameBuffer>(pixelWidth_, pixelHeight_, options_.scale);
  if (ui::View* view = device_.screenView()) {
    frame_->draw(*view, ui::Color::black(), [this](render::CairoGraphicsContext& ctx) { drawOverlay(ctx); });
  } else {
    frame_->fill(ui::Color::black());
  }
  // The stride is the length of a row in bytes, which SDL needs to find the start of each row.
  SDL_UpdateTexture(texture_, nullptr, frame_->data(), frame_->stride());
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
}

}  // namespace

// The window is torn down before this returns, so the caller can release the device afterwards. A
// window that cannot be opened gives exit code 1.
int runWindow(const Options& options, const std::string& scriptText, Device& device) {
  Simulator simulator(options, device);
  if (!simulator.open()) return 1;
  return simulator.run(scriptText);
}

}  // namespace sim
