/*
 * Gives callers the engine's shared HttpClient, pumps it at the Physics stage and cancels its
 * requests at shutdown.
 */
#include "platform/net/HttpSystem.h"

namespace hl::net {

HttpClient& HttpSystem::Client() { return Engine::Get().GetOrAddSystem<HttpSystem>().client; }

void HttpSystem::OnStage(FrameStage stage) {
    if (stage == FrameStage::Physics) client.Pump();
}

void HttpSystem::OnShutdown() { client.CancelAll(); }

}  // namespace hl::net
