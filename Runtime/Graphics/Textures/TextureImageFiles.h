#pragma once

// PNG and JPEG files in memory loaded into a Texture2D (the script's Texture2D.LoadImage, a
// download's texture). The encoders' side is Texture2D::EncodeToPNG and EncodeToJPG. Main
// thread.

#include <cstddef>
#include <cstdint>

class Texture2D;

// Decodes the data as a JPEG file, else as a PNG file, into image 0 of the texture,
// re-initialising it to the file's size and format (RGB24, resp. ARGB32, one image, its
// mip-map setting kept) when they differ; then rebuilds its mip maps and uploads it. Data
// that is neither leaves the texture as the 8 x 8 RGB24 error picture (a red question mark
// on white), logs an error and answers false. With makeNoLongerReadable the pixels go with
// the upload and stay on the device. The compress request counts only where the
// capabilities allow compression on load.
bool LoadImageIntoTexture(Texture2D& texture, const uint8_t* data, size_t size, bool compress,
                          bool makeNoLongerReadable);
// Each decoder alone; false, the texture possibly re-initialised, when the data is not its
// file or the texture's image 0 cannot be written.
bool DecodeJPEGIntoTexture(Texture2D& texture, const uint8_t* data, size_t size);
bool DecodePNGIntoTexture(Texture2D& texture, const uint8_t* data, size_t size);
