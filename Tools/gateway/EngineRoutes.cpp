#include "EngineRoutes.h"

#include "Base/Calendar.h"
#include "Base/Files.h"
#include "BuildPaths.h"
#include "Engine.h"

namespace gateway {

namespace {

engine::Params paramsOf(const Request& request) {
  engine::Params p;
  for (const auto& [k, v] : request.params) p.emplace(k, v);  // the first value of each name
  return p;
}

// The fixture of a function code, when the gateway was given a fixtures folder
// holding one.
std::optional<std::string> fixture(const LocalGateway& gateway, const std::string& fc) {
  const std::string dir = gateway.settings().fixturesDir;
  if (dir.empty()) return std::nullopt;
  return base::files::read(dir + "/" + fc + ".json");
}

// The moment of a request on the application clock in the device zone, so
// that a gateway in the same process as a test reads the test's clock.
engine::LocalTime requestTime() {
  const base::DateComponents c = base::calendar::components(base::Date::now());
  const auto date = engine::Date::fromYmd(c.year, c.month, c.day);
  return date ? engine::LocalTime{*date, c.hour * 60 + c.minute} : engine::localNow();
}

Response answer(const LocalGateway& gateway, const std::string& fc, const Request& request) {
  if (auto doc = fixture(gateway, fc)) return Response::json(*doc);
  auto engine = engine::Engine::shared(defaultTimetablePath());
  if (!engine) return Response::ng(500);
  auto body = engine->answer(fc, paramsOf(request), requestTime());
  if (!body) return Response::ng(404);
  return Response::json(std::move(*body));
}

}  // namespace

std::string defaultTimetablePath() { return std::string(build::kBuildResourceDir) + "/timetable.tsv"; }

void addRouteEngine(LocalGateway& gateway) {
  for (const char* fc : engine::Engine::kFunctionCodes) {
    const std::string code = fc;
    gateway.onFunction(code, [code](const Request& r, LocalGateway& g) { return answer(g, code, r); });
  }
  // The bus-stop search carries the request frame too: its check value must hold.
  gateway.addRoute("GET", kBusStopSearchPath, [&gateway](const Request& r) {
    if (r.param("LKEY") != gateway.expectedCheckValue()) return Response::ng();
    if (r.param("FC") != "502") return Response::ng(404);
    return answer(gateway, "502", r);
  });
}

}  // namespace gateway
