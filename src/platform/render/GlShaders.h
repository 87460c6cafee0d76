#pragma once
// Private to the renderer: the shader programs. Their sources are written in the common
// subset of GLSL 3.30 core and GLSL ES 3.00, so only the version line differs between a
// desktop and a GLES context.
#include <string>

namespace bd {

struct GlProgramSource {
    const char* name;
    const char* vertex;
    const char* fragment;
};

extern const GlProgramSource kLitProgram;
extern const GlProgramSource kLitInstancedProgram;  // attributes 5-13 per instance
extern const GlProgramSource kDepthProgram;
extern const GlProgramSource kDepthInstancedProgram;
extern const GlProgramSource kParticleProgram;
extern const GlProgramSource kUiProgram;

// Compiles and links; 0 and a logged error when the driver refuses.
unsigned compileProgram(const GlProgramSource& src, bool gles);

}  // namespace bd
