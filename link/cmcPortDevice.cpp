#include "link/cmcPortDevice.h"

std::string cmcPortDevice::Label() const {
    // The product names the adapter best; maker and driver tell apart two
    // adapters that call themselves alike.
    const std::string& name = product.empty() ? maker : product;
    std::string details = product.empty() ? std::string() : maker;
    if (!driver.empty())
        details += (details.empty() ? "" : ", ") + driver;
    if (name.empty())
        return details;
    return details.empty() ? name : name + " (" + details + ")";
}
