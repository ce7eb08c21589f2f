// The names the memory tab gives RAM registers, from each firmware model's memory layout and
// the end pointer in the processor's RAM.
#include "host/inspection/ProcessorInspection.h"

#include "core/model/CalculatorModel.h"
#include "core/settings/Localization.h"

#include <gtest/gtest.h>
#include <string_view>

namespace quillet {
namespace {

using Role = ProcessorInspection::Role;

struct RoleCase {
    ModelId model;
    // The end pointer's digits 2 to 0.
    uint8_t digit2, digit1, digit0;
    int address;
    Role role;
};

constexpr RoleCase roleCases[] = {
    // HP-11C, one byte in FC.
    {ModelId::hp11c, 1, 0xF, 0xC, 0x09, Role::display},
    {ModelId::hp11c, 1, 0xF, 0xC, 0x0A, Role::display},
    {ModelId::hp11c, 1, 0xF, 0xC, 0x00, Role::other},
    {ModelId::hp11c, 1, 0xF, 0xC, 0xFE, Role::endPointer},
    {ModelId::hp11c, 1, 0xF, 0xC, 0xFC, Role::program},
    {ModelId::hp11c, 1, 0xF, 0xC, 0xFB, Role::storage},
    {ModelId::hp11c, 1, 0xF, 0xC, 0xE0, Role::storage},
    {ModelId::hp11c, 1, 0xF, 0xC, 0xFD, Role::other},
    {ModelId::hp11c, 1, 0xF, 0xC, 0xFF, Role::other},
    // HP-11C, 17 bytes from FC down to three bytes of FA.
    {ModelId::hp11c, 3, 0xF, 0xA, 0xFA, Role::program},
    {ModelId::hp11c, 3, 0xF, 0xA, 0xF9, Role::storage},
    // No valid end: no program, FC holds data.
    {ModelId::hp11c, 0, 0, 0, 0xFC, Role::storage},
    // HP-12C: FE holds the first step and the end; e = FD takes FD too.
    {ModelId::hp12c, 0xD, 0, 0, 0xFE, Role::endPointer},
    {ModelId::hp12c, 0xD, 0, 0, 0xFD, Role::program},
    {ModelId::hp12c, 0xD, 0, 0, 0xFC, Role::storage},
    // HP-15C: the end pointer in register 16, the program from FF down.
    {ModelId::hp15c, 1, 0xF, 0xF, 0x16, Role::endPointer},
    {ModelId::hp15c, 1, 0xF, 0xF, 0xFF, Role::program},
    {ModelId::hp15c, 1, 0xF, 0xF, 0xFE, Role::storage},
    {ModelId::hp15c, 1, 0xF, 0xF, 0xC0, Role::storage},
    {ModelId::hp15c, 1, 0xF, 0xF, 0x14, Role::other},
    // HP-16C: as the HP-11C.
    {ModelId::hp16c, 2, 0xF, 0xC, 0xFC, Role::program},
    {ModelId::hp16c, 2, 0xF, 0xC, 0xFB, Role::storage},
    {ModelId::hp16c, 2, 0xF, 0xC, 0xFE, Role::endPointer},
};

TEST(ProcessorInspectionTest, RolesFollowEachModelsLayout) {
    for (const auto& entry : roleCases) {
        const auto& model = CalculatorModel::of(entry.model);
        SCOPED_TRACE(model.id + " " + std::to_string(entry.address));
        Nut nut({0}, model.ramRegisters);
        auto& end = nut.ram[static_cast<std::size_t>(model.programMemory->programEnd)];
        end[2] = entry.digit2;
        end[1] = entry.digit1;
        end[0] = entry.digit0;
        EXPECT_EQ(ProcessorInspection::role(nut, model.programMemory, entry.address), entry.role);
    }
}

TEST(ProcessorInspectionTest, WithoutALayoutOnlyTheDisplayIsNamed) {
    const Nut nut({0}, 40);
    EXPECT_EQ(ProcessorInspection::role(nut, std::nullopt, 0x0A), Role::display);
    EXPECT_EQ(ProcessorInspection::role(nut, std::nullopt, 0xFE), Role::other);
}

TEST(ProcessorInspectionTest, NamesPutTheRoleAfterTheAddress) {
    auto& localization = Localization::shared();
    const Language before = localization.language();
    struct NameCase {
        Language language;
        int address;
        Role role;
        std::string_view name;
    };
    static constexpr NameCase cases[] = {
        {Language::english, 0xE0, Role::storage, "E0 (storage)"},
        {Language::german, 0xE0, Role::storage, "E0 (Datenregister)"},
        {Language::english, 0x09, Role::display, "09 (display)"},
        {Language::german, 0xFE, Role::endPointer, "FE (Programmende)"},
        {Language::english, 0xFC, Role::program, "FC (program)"},
        {Language::german, 0x1F, Role::other, "1F"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        localization.setLanguage(entry.language);
        EXPECT_EQ(ProcessorInspection::ramName(entry.address, entry.role), entry.name);
    }
    localization.setLanguage(before);
}

} // namespace
} // namespace quillet
