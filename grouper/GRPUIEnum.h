// GRPUIEnum: hands out one item identifier per surveyed printer, in survey order.
#pragma once
#include <inkw/comserver.h>
#include <shlobj.h>

#include <memory>

#include "survey.h"

namespace grouper {

class GRPUIEnum final : public IEnumIDList, public inkw::com::Object<GRPUIEnum> {
public:
    // A free-standing enumerator (made by the class factory) has nothing to hand out.
    GRPUIEnum() = default;
    explicit GRPUIEnum(std::shared_ptr<const Survey> survey) : survey_(std::move(survey)) {}
    static const inkw::com::InterfaceEntry* interfaces();
    INKW_COM_IUNKNOWN

    // IEnumIDList
    STDMETHODIMP Next(ULONG celt, PITEMID_CHILD* rgelt, ULONG* pceltFetched) override;
    STDMETHODIMP Skip(ULONG) override;
    STDMETHODIMP Reset() override;
    STDMETHODIMP Clone(IEnumIDList** ppenum) override;

private:
    std::shared_ptr<const Survey> survey_;
    size_t next_ = 0;
};

}  // namespace grouper
