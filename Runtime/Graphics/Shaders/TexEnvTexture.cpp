/*
 * Keeps the list of environments and the index stored in each environment in step, so that removal
 * takes constant time by moving the last user into the gap.
 */
#include "Runtime/Graphics/Shaders/TexEnvTexture.h"

#include "Runtime/Graphics/Shaders/TexEnv.h"

TexEnvTexture::~TexEnvTexture()
{
    DetachTexEnvUsers();
}

void TexEnvTexture::DetachTexEnvUsers()
{
    // Removing from the back never moves another user.
    while (!m_TexEnvUsers.empty())
        RemoveTexEnvUser(*m_TexEnvUsers.back(), static_cast<int32_t>(m_TexEnvUsers.size()) - 1);
}

Vector4f TexEnvTexture::GetTexelSizeVector() const
{
    const Vector2f texel = GetTexelSize();
    return Vector4f(texel.x, texel.y, static_cast<float>(GetGLWidth()), static_cast<float>(GetGLHeight()));
}

void TexEnvTexture::AddTexEnvUser(TexEnv& user)
{
    user.m_Texture = this;
    user.m_TextureUserIndex = static_cast<int32_t>(m_TexEnvUsers.size());
    m_TexEnvUsers.push_back(&user);
}

void TexEnvTexture::RemoveTexEnvUser(TexEnv& user, int32_t index)
{
    TexEnv* last = m_TexEnvUsers.back();
    m_TexEnvUsers[index] = last;
    // This index is stored before the user's is cleared: when `user` is itself the last, both
    // writes hit the same object and -1 must win.
    last->m_TextureUserIndex = index;
    m_TexEnvUsers.pop_back();
    user.m_Texture = nullptr;
    user.m_TextureUserIndex = -1;
}

void TexEnvTexture::NotifyMipBiasChanged()
{
    for (TexEnv* user : m_TexEnvUsers)
        user->SetMipBias(GetMipBias());
}

void TexEnvTexture::NotifyUVScaleChanged()
{
    const Vector2f scale = GetUVScale();
    for (TexEnv* user : m_TexEnvUsers)
        user->SetUVScale(scale.x, scale.y);
}
