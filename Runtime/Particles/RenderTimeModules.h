#pragma once

// The modules evaluated only when particles are drawn: colour, size and texture-sheet frame
// over lifetime and by speed. They read the store and write only the arrays of one draw, so
// their factors never accumulate.

#include <cstdint>

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/MinMaxGradient.h"
#include "Runtime/Particles/MinMaxTransfer.h"
#include "Runtime/Particles/ParticleSystemModule.h"
#include "Runtime/Particles/RotationModules.h"

struct ParticleArrays;

class ColorModule : public ParticleSystemModule
{
public:
    static const char* GetTypeString() { return "ColorModule"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(gradient, "gradient");
    }
    // Tints colors[from, to) by the gradient at each particle's normalized age.
    void Evaluate(const ParticleArrays& store, ColorRGBA32* colors, uint32_t from, uint32_t to) const;

    MinMaxGradient gradient;
};

class ColorBySpeedModule : public ParticleSystemModule
{
public:
    static const char* GetTypeString() { return "ColorBySpeedModule"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(gradient, "gradient");
        transfer.Transfer(range, "range", kParticleSpeedRangeMetaFlags);
    }
    void Evaluate(const ParticleArrays& store, ColorRGBA32* colors, uint32_t from, uint32_t to) const;
    // range.x is lowered to at most range.y - 0.001.
    void CheckConsistency();

    MinMaxGradient gradient;
    Vector2f range{0.0f, 1.0f};
};

class SizeModule : public ParticleSystemModule
{
public:
    static const char* GetTypeString() { return "SizeModule"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(curve, "curve");
    }
    // Scales sizes[from, to) by the curve at each particle's normalized age, never below 0.
    void Update(const ParticleArrays& store, float* sizes, uint32_t from, uint32_t to);

    MinMaxCurve curve;
};

class SizeBySpeedModule : public ParticleSystemModule
{
public:
    static const char* GetTypeString() { return "SizeBySpeedModule"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(curve, "curve");
        transfer.Transfer(range, "range", kParticleSpeedRangeMetaFlags);
    }
    void Update(const ParticleArrays& store, float* sizes, uint32_t from, uint32_t to);
    void CheckConsistency();

    MinMaxCurve curve;
    Vector2f range{0.0f, 1.0f};
};

class UVModule : public ParticleSystemModule
{
public:
    enum AnimationType : int32_t
    {
        kWholeSheet = 0,
        kSingleRow = 1,
    };

    static const char* GetTypeString() { return "UVModule"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
    // frames[from, to): each particle's position in the sheet as a fraction of the sheet.
    void Update(const ParticleArrays& store, float* frames, uint32_t from, uint32_t to);
    void CheckConsistency();
    // Tiles across and down of the texture sheet.
    void GetNumTiles(int32_t& across, int32_t& down) const
    {
        across = tilesX;
        down = tilesY;
    }

    MinMaxCurve frameOverTime;
    int32_t tilesX = 1;
    int32_t tilesY = 1;
    int32_t animationType = kWholeSheet;
    int32_t rowIndex = 0;
    // A whole number, at least 1.
    float cycles = 1.0f;
    bool randomRow = true;
};

template <class TransferFunction> void UVModule::Transfer(TransferFunction& transfer)
{
    ParticleSystemModule::Transfer(transfer);
    transfer.Transfer(frameOverTime, "frameOverTime");
    transfer.Transfer(tilesX, "tilesX");
    transfer.Transfer(tilesY, "tilesY");
    transfer.Transfer(animationType, "animationType");
    transfer.Transfer(rowIndex, "rowIndex");
    transfer.Transfer(cycles, "cycles");
    transfer.Transfer(randomRow, "randomRow");
    transfer.Align();
}
