#include "table/connection/TableConnection.h"

#include "app/Scene.h"

namespace table {

TableConnection::TableConnection(platform::RtmpEnvironment rtmp, platform::TimerQueue& timers, app::Scene& scene)
    : app::RtmpConnection("mnc", std::move(rtmp), timers), scene_(scene), paced_(timers, *this, respondHandler()) {}

// The answer to every paced call: its result is not used, a fault shows on the status line.
platform::NetConnection::Responder TableConnection::respondHandler() {
    return {[](const platform::Value&) {},
            [this](const platform::Value&) {
                if (scene_.statInfo) scene_.statInfo->setText(kText031);
            }};
}

}  // namespace table
