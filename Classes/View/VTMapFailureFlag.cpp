/*
 * Tests the flag before setting it, so among repeated failures only the first shows the toast.
 */
#include "View/VTMapFailureFlag.h"

#include "Base/SharedManager.h"
#include "View/VTToast.h"

VTMapFailureFlag& VTMapFailureFlag::sharedManager() {
  return base::sharedManager<VTMapFailureFlag>([] { return new VTMapFailureFlag(); });
}

void VTMapFailureFlag::mapDidFailLoading() {
  if (!failed_) VTToast::sharedManager().showToast(kMessage, 1);
  failed_ = true;
}
