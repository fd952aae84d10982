// VTTransitResultArchive: a shown route result as it is kept across launches
// ("LastTransitResult.dat", written by the result screen after every drawing
// of its pages; "AlarmResult.dat", written by the alarm screen): the reply
// document, the request it was sent with, the condition, and the page and
// sub-route shown. The route-search tab root reads both files back.
#pragma once

#include <cstdint>
#include <utility>

#include "Model/VTRecordView.h"

template <typename V>
class VTTransitResultArchiveView : public VTRecordView<V> {
 public:
  static constexpr const char* kResult = "result";          // VTRouteDocument
  static constexpr const char* kParams = "params";          // VTRouteSearchRequest
  static constexpr const char* kCondition = "condition";    // VTTransitCondition
  static constexpr const char* kRouteId = "routeId";        // the page shown (an integer)
  static constexpr const char* kSubRouteId = "subRouteId";  // the sub-route shown on it (an integer)

  static constexpr const char* kLastResultFile = "LastTransitResult.dat";
  static constexpr const char* kAlarmResultFile = "AlarmResult.dat";

  explicit VTTransitResultArchiveView(V& record) : VTRecordView<V>(record) {}

  const base::Value& result() const { return this->at(kResult); }
  const base::Value& params() const { return this->at(kParams); }
  const base::Value& condition() const { return this->at(kCondition); }
  std::int64_t routeId() const { return this->at(kRouteId).intValue(); }
  std::int64_t subRouteId() const { return this->at(kSubRouteId).intValue(); }

  static base::Value make(base::Value result, base::Value params, base::Value condition, std::int64_t routeId,
                          std::int64_t subRouteId) {
    base::Value a = base::Value::dictionary();
    a.set(kResult, std::move(result));
    a.set(kParams, std::move(params));
    a.set(kCondition, std::move(condition));
    a.set(kRouteId, routeId);
    a.set(kSubRouteId, subRouteId);
    return a;
  }
};

using VTTransitResultArchive = VTTransitResultArchiveView<const base::Value>;
using VTMutableTransitResultArchive = VTTransitResultArchiveView<base::Value>;
