/*
 * Fills the exchange settings from the profile, copies their time-outs to the line state, and
 * resets the current calculator and speed.
 */
#include "link/SharedState.h"

namespace zq {

void ApplyLineTimeouts(SharedState& shared) {
  const ExchangeSettings& s = shared.exchange;
  shared.line.timeouts9600 = {s.rInter9600, s.rTMult9600, s.rTConst9600, s.wTMult9600, s.wTConst9600};
  shared.line.timeoutsGeneral = {s.rInter, s.rTMult, s.rTConst, s.wTMult, s.wTConst};
}

void ResetSharedState(SharedState& shared) {
  shared.exchange.port = -1;
  shared.exchange.network = -1;
  shared.line.lineSpeed = kBaseSpeed;
}

// Replaces the whole exchange block, port and network number included, so a reset made earlier
// does not hold for these two.
void LoadSharedSettings(SharedState& shared, const framework::Profile& profile) {
  shared.exchange = LoadExchangeSettings(profile);
  ApplyLineTimeouts(shared);
}

}  // namespace zq
