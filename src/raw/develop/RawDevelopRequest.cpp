/*
 * Describes the result's pixels by an attached ICC profile, marked Embedded even when it is the
 * built-in one.
 */
#include "raw/develop/RawDevelopRequest.h"

#include "ovlib/color/OutputProfiles.h"

PixelOrganization RawDevelopRequest::Organization(IccProfileBytes profile) const
{
    PixelOrganization organization = PixelOrganization::RGB(false, ColorSpaceId::Embedded);
    organization.iccProfile = profile ? std::move(profile) : OutputProfiles::ProfileFor(colorSpace);
    return organization;
}
