#pragma once

// Two-dimensional gradient noise: improved Perlin noise in the plane z = 0. The raw value lies
// roughly within -1 to 1; it is mirror-symmetric about both axes, 0 at every integer point and
// repeats every 256 units. A coordinate that is not finite gives NaN. Stateless.
float PerlinNoise2D(float x, float y);
