// The models whose pictures the module carries: the string of each model's name and the icon of
// its picture. Several models share a picture.
#pragma once
#include <windows.h>

namespace foldext {

struct ModelPicture {
    UINT nameId;
    UINT iconId;
};

inline constexpr ModelPicture kModelPictures[] = {
    {3007, 4004}, {3000, 4001}, {3002, 4002}, {3003, 4002}, {3004, 4002}, {3006, 4002},
    {3008, 4002}, {3001, 4003}, {3005, 4003}, {3100, 4100}, {3150, 4100}, {3101, 4101},
    {3102, 4101}, {3200, 5014}, {3201, 5014}, {3900, 5013}, {3901, 5013}, {3902, 5013},
    {3903, 5013}, {3904, 5013}, {3905, 5013}, {3906, 5013}, {3910, 5015},
};
static_assert(sizeof kModelPictures / sizeof kModelPictures[0] == 23);

}  // namespace foldext
