/*
 * Holds the GLSL text for the renderer's lit, shadow, particle and UI drawing, and turns a vertex
 * and fragment pair into a linked GL program. The texts carry no version line; compileProgram puts
 * one in front, so the same text serves both desktop GL and GLES. Attribute locations are fixed in
 * the shaders and shared between them, so vertex layouts set up elsewhere must agree with these
 * numbers. Compiling needs a current GL context, and a failure is logged and reported as program
 * 0.
 */
#include "platform/render/GlShaders.h"

#include <epoxy/gl.h>

#include <string>

#include "platform/core/Log.h"

namespace bd {

namespace {

// World position is worked out once and reused for fog distance, shadow lookup and clip position.
// The outputs must match the inputs of kLitFragment by name and type, as must those of the
// instanced variant, or linking fails.
const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aEmission;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vEmission;
out vec4 vShadow;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    vColor = aColor;
    vEmission = aEmission.rgb;
    vShadow = uShadowMatrix * world;
    gl_Position = uViewProjection * world;
}
)";

// The same, for instanced draws: each copy brings its placement and colours as attributes,
// which take the place of the per-vertex colour and emission that a merged mesh carries.
const char* kLitInstancedVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aEmission;
layout(location = 5) in mat4 iModel;
layout(location = 9) in mat3 iNormalMatrix;
layout(location = 12) in vec4 iColor;
layout(location = 13) in vec4 iEmission;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vEmission;
out vec4 vShadow;
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = iNormalMatrix * aNormal;
    vUv = aUv;
    vColor = aColor * iColor;
    vEmission = aEmission.rgb + iEmission.rgb;
    vShadow = uShadowMatrix * world;
    gl_Position = uViewProjection * world;
}
)";

// uToSun must be unit length, since only the normal is normalised here. Surfaces turned from the
// sun skip the shadow lookup because their diffuse term is already zero. Points outside the shadow
// map count as lit. The depth bias grows from 0.0002 facing the sun to 0.001 edge-on, against
// self-shadowing. Fog keeps the full colour up to uFogRange.x and none from uFogRange.y: with a
// range of 10 to 50, distance 20 gives (50 - 20) / 40 = 0.75 of the surface colour. The two ends
// must differ, or the division is by zero.
const char* kLitFragment = R"(
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vEmission;
in vec4 vShadow;
uniform vec4 uBaseColor;
uniform vec3 uEmission;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform float uShadowOn;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform float uFogOn;
uniform vec2 uFogRange;
uniform vec3 uFogColor;
layout(location = 0) out vec4 fragColor;

float sunVisibility(float facing) {
    if (uShadowOn < 0.5) return 1.0;
    vec3 p = vShadow.xyz / vShadow.w;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float bias = 0.0002 + 0.0008 * (1.0 - facing);
    float z = p.z - bias;
    // One lookup: linear filtering of the depth comparison blends the four nearest texels.
    float lit = texture(uShadowMap, vec3(p.xy, z));
    return 1.0 - uShadowStrength * (1.0 - lit);
}

void main() {
    vec4 base = uBaseColor * vColor * texture(uTexture, vUv);
    vec3 n = normalize(vNormal);
    float facing = dot(n, uToSun);
    float diffuse = max(facing, 0.0);
    float visible = diffuse > 0.0 ? sunVisibility(facing) : 1.0;
    vec3 ambient = uAmbient * (0.75 + 0.25 * n.y);
    vec3 color = base.rgb * (ambient + uSunColor * diffuse * visible) + uEmission + vEmission;
    if (uFogOn > 0.5) {
        float d = length(vWorld - uCameraPosition);
        float f = clamp((uFogRange.y - d) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
        color = mix(uFogColor, color, f);
    }
    fragColor = vec4(color, base.a);
}
)";

// Takes one combined matrix, so the caller must multiply in the model transform for each object.
const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uLightModelViewProjection;
void main() {
    gl_Position = uLightModelViewProjection * vec4(aPosition, 1.0);
}
)";

// iModel sits at location 5, as in kLitInstancedVertex, and a mat4 fills locations 5 to 8.
const char* kDepthInstancedVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 5) in mat4 iModel;
uniform mat4 uLightViewProjection;
void main() {
    gl_Position = uLightViewProjection * iModel * vec4(aPosition, 1.0);
}
)";

// The colour is a constant; the depth that shadows need comes from rasterisation itself.
const char* kDepthFragment = R"(
precision mediump float;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = vec4(1.0);
}
)";

// There is no model matrix: positions must already be in world space.
const char* kParticleVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Draws a soft disc inside the quad. With UVs from 0 to 1, the centre gives r = 0 and full alpha,
// fading starts at r = 0.35, and the middle of an edge gives r = 1 and is discarded.
const char* kParticleFragment = R"(
precision mediump float;
in vec2 vUv;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
    float r = length(vUv * 2.0 - 1.0);
    float a = vColor.a * (1.0 - smoothstep(0.35, 1.0, r));
    if (a <= 0.002) discard;
    fragColor = vec4(vColor.rgb, a);
}
)";

// Maps top-left-origin coordinates, y downwards, to clip space. With uScreen at 800 by 600, (0, 0)
// becomes (-1, 1) and (800, 600) becomes (1, -1). Neither size may be zero.
const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0,
                       0.0, 1.0);
}
)";

// The texture is always sampled, so a plain coloured shape needs a white texel bound to keep its
// colour.
const char* kUiFragment = R"(
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

// Returns a shader the caller must delete, or 0 after logging the driver's message under the given
// name.
unsigned compileStage(GLenum stage, const std::string& source, const char* name) {
    GLuint s = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[2048] = {};
        glGetShaderInfoLog(s, sizeof info, nullptr, info);
        Log::error(Log::cat("renderer: the ", name,
                            stage == GL_VERTEX_SHADER ? " vertex" : " fragment",
                            " shader does not compile: ", info));
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

const GlProgramSource kLitProgram{"lit", kLitVertex, kLitFragment};
// Shares its fragment shader with kLitProgram, so a lighting change there reaches both.
const GlProgramSource kLitInstancedProgram{"instanced lit", kLitInstancedVertex, kLitFragment};
const GlProgramSource kDepthProgram{"shadow", kDepthVertex, kDepthFragment};
const GlProgramSource kDepthInstancedProgram{"instanced shadow", kDepthInstancedVertex,
                                             kDepthFragment};
const GlProgramSource kParticleProgram{"particle", kParticleVertex, kParticleFragment};
const GlProgramSource kUiProgram{"ui", kUiVertex, kUiFragment};

// Returns a program the caller owns, or 0 on failure with nothing left allocated.
unsigned compileProgram(const GlProgramSource& src, bool gles) {
    // GLSL wants the version directive before anything but blanks and comments, so it must stay at
    // the front.
    const std::string header = gles ? "#version 300 es\n" : "#version 330 core\n";
    GLuint vs = compileStage(GL_VERTEX_SHADER, header + src.vertex, src.name);
    GLuint fs = compileStage(GL_FRAGMENT_SHADER, header + src.fragment, src.name);
    // Checked only after both stages were tried, so one run logs the errors of both; whichever did
    // compile is released.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // GL only marks attached shaders for deletion, so they last as long as the program and go with
    // it.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char info[2048] = {};
        glGetProgramInfoLog(p, sizeof info, nullptr, info);
        Log::error(Log::cat("renderer: the ", src.name, " shaders do not link: ", info));
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace bd
