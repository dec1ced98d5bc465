#pragma once

#include "platform/net/HttpClient.h"
#include "platform/scene/Engine.h"

namespace hl::net {

// The engine's HTTP client. Pumped once per frame at FrameStage::Physics (just after input, before
// any Update), so answers reach their callbacks on the main loop at the start of a frame and a
// frame never waits for the network. Engine shutdown drops every request unanswered.
class HttpSystem : public EngineSystem {
  public:
    // The current engine's client, created on first use.
    static HttpClient& Client();

    void OnStage(FrameStage stage) override;
    void OnShutdown() override;

    HttpClient client;
};

}  // namespace hl::net
