#pragma once

// The texture format codes, stored as they are in serialized texture data, and the sizes
// of images and mip chains in each format. Pure functions, any thread; they allocate
// nothing.

#include <cstdint>

using TextureFormat = int32_t;

inline constexpr TextureFormat kTexFormatAlpha8 = 1;
inline constexpr TextureFormat kTexFormatARGB4444 = 2;
inline constexpr TextureFormat kTexFormatRGB24 = 3;
inline constexpr TextureFormat kTexFormatRGBA32 = 4;
inline constexpr TextureFormat kTexFormatARGB32 = 5;
inline constexpr TextureFormat kTexFormatARGBFloat = 6;
inline constexpr TextureFormat kTexFormatRGB565 = 7;
inline constexpr TextureFormat kTexFormatBGR24 = 8;
inline constexpr TextureFormat kTexFormatAlpha16 = 9;
inline constexpr TextureFormat kTexFormatDXT1 = 10;
inline constexpr TextureFormat kTexFormatDXT3 = 11;
inline constexpr TextureFormat kTexFormatDXT5 = 12;
inline constexpr TextureFormat kTexFormatRGBA4444 = 13;
inline constexpr TextureFormat kTexFormatBGRA32 = 14;
inline constexpr TextureFormat kTexFormatPVRTC_RGB2 = 30;
inline constexpr TextureFormat kTexFormatPVRTC_RGBA2 = 31;
inline constexpr TextureFormat kTexFormatPVRTC_RGB4 = 32;
inline constexpr TextureFormat kTexFormatPVRTC_RGBA4 = 33;
inline constexpr TextureFormat kTexFormatETC_RGB4 = 34;
inline constexpr TextureFormat kTexFormatATC_RGB4 = 35;
inline constexpr TextureFormat kTexFormatATC_RGBA8 = 36;
// 38-40: reserved compressed codes, valid but without size or layout here.
inline constexpr TextureFormat kTexFormatEAC_R = 41;
inline constexpr TextureFormat kTexFormatEAC_R_SIGNED = 42;
inline constexpr TextureFormat kTexFormatEAC_RG = 43;
inline constexpr TextureFormat kTexFormatEAC_RG_SIGNED = 44;
inline constexpr TextureFormat kTexFormatETC2_RGB = 45;
inline constexpr TextureFormat kTexFormatETC2_RGBA1 = 46;
inline constexpr TextureFormat kTexFormatETC2_RGBA8 = 47;
inline constexpr TextureFormat kTexFormatASTC_4x4 = 48;
inline constexpr TextureFormat kTexFormatASTC_5x5 = 49;
inline constexpr TextureFormat kTexFormatASTC_6x6 = 50;
inline constexpr TextureFormat kTexFormatASTC_8x8 = 51;
inline constexpr TextureFormat kTexFormatASTC_10x10 = 52;
inline constexpr TextureFormat kTexFormatASTC_12x12 = 53;
// 54-59: the same six footprints under a second code each.
inline constexpr TextureFormat kTexFormatASTC_4x4_B = 54;
inline constexpr TextureFormat kTexFormatASTC_12x12_B = 59;
// Codes run from 0 to 59.
inline constexpr int kTextureFormatCount = 60;

// Bytes of one pixel; 0 for compressed and invalid codes.
int GetBytesPerPixel(TextureFormat format);
int GetRowBytesFromWidthAndFormat(int width, TextureFormat format);
bool IsValidTextureFormat(TextureFormat format);
// 10-12, 30-36 and 38-59; invalid codes count as uncompressed.
bool IsCompressedTextureFormat(TextureFormat format);
// Formats with an addressable pixel layout (1-8, 13, 14): the only ones whose images carry
// pixels.
bool HasPixelLayout(TextureFormat format);
// 4 for the 4x4-block formats other than PVRTC and ASTC, else 1.
int GetSizeRoundingMultiple(TextureFormat format);
// The smallest width and height a mip level is decoded at.
int GetMinimumDecodeSize(TextureFormat format);

// Bytes of one image. The 64-bit form never overflows (sizes are clamped to 0 below);
// the 32-bit form answers INT32_MAX for an image larger than that, so callers that take
// sizes from outside check the 64-bit form first.
int64_t CalculateImageSize64(int width, int height, TextureFormat format);
int CalculateImageSize(int width, int height, TextureFormat format);
// 1 + the highest set bit of the largest size; 0 when all are 0.
int CalculateMipMapCount3D(int width, int height, int depth);
// Byte offset of a mip level inside a chain (the sum of the levels before it), and the size
// of a full chain; INT32_MAX when larger.
int CalculateMipMapOffset(int width, int height, TextureFormat format, int level);
int CalculateImageMipMapSize(int width, int height, TextureFormat format);

// Render-texture format codes: depth formats, and formats sampled with point filtering.
bool IsDepthRTFormat(int format);
bool RTFormatNeedsPointFilter(int format);
