#pragma once

// A texture as the texture environments it is assigned to see it: its device ID, dimension,
// allocated size, texel size, UV scale and mip bias, and the list of environments that use
// it, which it tells when its mip bias or UV scale changes. The texture classes derive from
// it, so that environments never include them. Main thread.

#include <cstdint>

#include "Runtime/Core/Interfaces/GraphicsIdentifiers.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Core/Memory/dynamic_array.h"

class TexEnv;

class TexEnvTexture
{
public:
    TexEnvTexture(const TexEnvTexture&) = delete;
    TexEnvTexture& operator=(const TexEnvTexture&) = delete;

    virtual TextureID GetTextureID() const = 0;
    // 1 to 4 (TextureDimension).
    virtual int32_t GetDimension() const = 0;
    // The allocated size in pixels.
    virtual int32_t GetGLWidth() const = 0;
    virtual int32_t GetGLHeight() const = 0;
    // 1 / width and 1 / height of the image.
    virtual Vector2f GetTexelSize() const = 0;
    // The part of the allocated texture the image fills; (1, 1) when it fills it.
    virtual Vector2f GetUVScale() const = 0;
    virtual float GetMipBias() const = 0;
    // What a texel-size vector holds: (texel width, texel height, GL width, GL height).
    Vector4f GetTexelSizeVector() const;

    // Appends `user` and stores this texture and the list index in it.
    void AddTexEnvUser(TexEnv& user);
    // Moves the last user into `index` (updating its stored index) and clears the user's
    // texture and index.
    void RemoveTexEnvUser(TexEnv& user, int32_t index);
    // Pass the texture's current mip bias, resp. UV scale, to every user.
    void NotifyMipBiasChanged();
    void NotifyUVScaleChanged();
    size_t GetTexEnvUserCount() const { return m_TexEnvUsers.size(); }

protected:
    TexEnvTexture() = default;
    // A texture destroyed while assigned detaches its users, which then hold no texture.
    virtual ~TexEnvTexture();
    // Every user keeps its slot but no longer holds the texture; the list empties.
    void DetachTexEnvUsers();

private:
    dynamic_array<TexEnv*> m_TexEnvUsers{kMemShader};
};
