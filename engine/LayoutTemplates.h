#pragma once

#include <vector>

// The cabinet lists and cables that factory patches start from, and the patch a new processor
// starts with. Cables are given by directory key and port index, in connection order.
namespace vexlor::templates
{
struct TemplateCable
{
    const char* sourceKey;
    int sourcePort;
    const char* destinationKey;
    int destinationPort;
};

struct LayoutTemplate
{
    const char* cabinet;
    std::vector<TemplateCable> cables;
};

constexpr int templateCount = 7;
extern const LayoutTemplate layoutTemplates[templateCount];
extern const std::vector<TemplateCable> defaultCables;
} // namespace vexlor::templates
