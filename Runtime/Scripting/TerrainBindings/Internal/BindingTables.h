#pragma once

// The tables of the terrain binding family, one function per file.

void AddTerrainDataInternalCalls();
void AddTreeInternalCalls();
void AddWindZoneInternalCalls();
void AddTerrainColliderInternalCalls();
void AddTerrainComponentInternalCalls();
void AddTerrainValueLayouts();
