/*
 * Decodes a named server call once and hands the same typed record to the connection side and then
 * to the listeners, skipping whichever is not set.
 */
#include "table/connection/TableClient.h"

#include "platform/Log.h"
#include "table/protocol/TableCallbacks.h"

namespace table {

bool TableClient::invoke(std::string_view name, const platform::Value& args) {
    auto decoded = protocol::decodeTableCallback(name, args);
    if (!decoded) {
        // The door's own words, never the server's text.
        if (decoded.error().kind != protocol::ProtocolErrorKind::UnknownCallback)
            platform::log::warning("table", "table callback refused: " + decoded.error().describe());
        // A refused record still counts as handled for the caller.
        return true;
    }
    if (connection_) connection_(decoded.value());
    if (events_) events_->onCallback(decoded.value());
    return true;
}

}  // namespace table
