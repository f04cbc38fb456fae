/*
 * Looks up store products by id and builds failure events whose text comes from the error code.
 */
#include "platform/standins/Billing.h"

namespace platform {

// Compares ids exactly, in table order. The result points into the constant table, so it stays
// valid for the whole run; an unlisted id gives nullptr.
const StoreProduct* findStoreProduct(std::string_view id) {
    for (const auto& p : kStoreProducts)
        if (p.id == id) return &p;
    return nullptr;
}

const char* billingErrorText(BillingError error) {
    switch (error) {
        case BillingError::None: return "";
        case BillingError::NotStarted: return "billing not started";
        case BillingError::Unsupported: return "billing not supported";
        case BillingError::Cancelled: return "purchase cancelled";
        case BillingError::Failed: return "purchase failed";
        case BillingError::AlreadyOwned: return "item already owned";
        case BillingError::NotOwned: return "item not owned";
        case BillingError::UnknownProduct: return "unknown product";
    }
    return "?";
}

BillingEvent BillingEvent::failure(Kind kind, BillingError error, std::string productId) {
    BillingEvent e;
    e.kind = kind;
    e.error = error;
    // Deriving the text from the code keeps the two fields in agreement.
    e.errorText = billingErrorText(error);
    e.productId = std::move(productId);
    return e;
}

}  // namespace platform
