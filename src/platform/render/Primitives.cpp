#include "platform/render/Primitives.h"

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>

namespace bd {

namespace {

constexpr int kRoundSteps = 2;      // vertices across each rounded edge, besides its ends
constexpr int kRoundSegments = 16;  // around a cylinder
constexpr int kSphereRings = 8;
constexpr int kSphereSegments = 16;  // a multiple of four: the sphere reaches its full size
// The coarse stand-ins, for shapes seen only a few pixels across.
constexpr int kCoarseSegments = 6;
constexpr int kCoarseRings = 4;
constexpr int kCoarseSphereSegments = 8;

Vertex vert(Vec3 p, Vec3 n, Vec2 uv) {
    Vertex v;
    v.position = p;
    v.normal = n;
    v.uv = uv;
    return v;
}

// Every face is added with its corners ordered so that (b - a) x (c - a) points outward.
void addFace(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
    m.addQuad(vert(a, n, {0, 1}), vert(b, n, {1, 1}), vert(c, n, {1, 0}), vert(d, n, {0, 0}));
}

void buildBox(Mesh& m, Vec3 h) {
    // For each axis direction: the face normal and two in-plane axes u, v with u x v = n.
    const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vec3& n : normals) {
        Vec3 u = std::abs(n.y) > 0.5f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
        Vec3 v = glm::cross(n, u);
        u = glm::cross(v, n);
        Vec3 c = n * h;
        Vec3 du = u * h, dv = v * h;
        addFace(m, c - du - dv, c + du - dv, c + du + dv, c - du + dv, n);
    }
}

void buildRoundedBox(Mesh& m, Vec3 h, float r) {
    const Vec3 inner = h - Vec3(r);
    // Grid coordinates along one axis: dense on the rounded edges, one span across the flat.
    auto coords = [&](float innerHalf) {
        std::vector<float> c;
        for (int i = 0; i <= kRoundSteps; ++i)
            c.push_back(-innerHalf - r * std::cos(0.5f * kPi * i / kRoundSteps));
        for (int i = kRoundSteps; i >= 0; --i)
            c.push_back(innerHalf + r * std::cos(0.5f * kPi * i / kRoundSteps));
        return c;
    };
    const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vec3& n : normals) {
        int ax = std::abs(n.x) > 0.5f ? 0 : (std::abs(n.y) > 0.5f ? 1 : 2);
        int au = (ax + 1) % 3, av = (ax + 2) % 3;
        float sign = n[ax];
        // Orient u, v so that u x v = n.
        Vec3 eu(0), ev(0);
        eu[au] = 1;
        ev[av] = 1;
        if (glm::dot(glm::cross(eu, ev), n) < 0) std::swap(au, av);
        std::vector<float> cu = coords(inner[au]);
        std::vector<float> cv = coords(inner[av]);
        auto base = static_cast<std::uint32_t>(m.vertices.size());
        for (float v : cv) {
            for (float u : cu) {
                Vec3 p(0);
                p[ax] = sign * h[ax];
                p[au] = u;
                p[av] = v;
                Vec3 core = glm::clamp(p, -inner, inner);
                Vec3 dir = glm::normalize(p - core);
                Vec2 uv((u + h[au]) / (2 * h[au]), 1.0f - (v + h[av]) / (2 * h[av]));
                m.vertices.push_back(vert(core + dir * r, dir, uv));
            }
        }
        auto w = static_cast<std::uint32_t>(cu.size());
        for (std::uint32_t j = 0; j + 1 < cv.size(); ++j) {
            for (std::uint32_t i = 0; i + 1 < w; ++i) {
                std::uint32_t a = base + j * w + i, b = a + 1, c = a + w + 1, d = a + w;
                m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
            }
        }
    }
}

void buildCylinder(Mesh& m, Vec3 h, int segments = kRoundSegments) {
    for (int i = 0; i < segments; ++i) {
        float a0 = 2 * kPi * i / segments, a1 = 2 * kPi * (i + 1) / segments;
        Vec3 n0(std::cos(a0), 0, std::sin(a0)), n1(std::cos(a1), 0, std::sin(a1));
        Vec3 p0 = n0 * Vec3(h.x, 0, h.z), p1 = n1 * Vec3(h.x, 0, h.z);
        Vec3 up(0, h.y, 0);
        float u0 = float(i) / segments, u1 = float(i + 1) / segments;
        // Angle grows from +x toward +z, so the outward order runs p1 -> p0 at the bottom.
        Vec3 sn0 = glm::normalize(n0 / Vec3(h.x, 1, h.z)),
             sn1 = glm::normalize(n1 / Vec3(h.x, 1, h.z));
        m.addQuad(vert(p1 - up, sn1, {u1, 1}), vert(p0 - up, sn0, {u0, 1}),
                  vert(p0 + up, sn0, {u0, 0}), vert(p1 + up, sn1, {u1, 0}));
        Vec3 top(0, 1, 0);
        m.addTriangle(vert(up, top, {0.5f, 0.5f}),
                      vert(p1 + up, top, {0.5f + n1.x * 0.5f, 0.5f + n1.z * 0.5f}),
                      vert(p0 + up, top, {0.5f + n0.x * 0.5f, 0.5f + n0.z * 0.5f}));
        Vec3 bottom(0, -1, 0);
        m.addTriangle(vert(-up, bottom, {0.5f, 0.5f}),
                      vert(p0 - up, bottom, {0.5f + n0.x * 0.5f, 0.5f + n0.z * 0.5f}),
                      vert(p1 - up, bottom, {0.5f + n1.x * 0.5f, 0.5f + n1.z * 0.5f}));
    }
}

void buildSphere(Mesh& m, Vec3 h, int rings = kSphereRings, int segs = kSphereSegments) {
    for (int j = 0; j <= rings; ++j) {
        float phi = kPi * j / rings;  // 0 at the top
        for (int i = 0; i <= segs; ++i) {
            float theta = 2 * kPi * i / segs;
            Vec3 d(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
            Vec3 n = glm::normalize(d / h);
            m.vertices.push_back(vert(d * h, n, {float(i) / segs, float(j) / rings}));
        }
    }
    const std::uint32_t w = segs + 1;
    for (std::uint32_t j = 0; j < std::uint32_t(rings); ++j) {
        for (std::uint32_t i = 0; i < std::uint32_t(segs); ++i) {
            std::uint32_t a = j * w + i, b = a + 1, c = a + w + 1, d = a + w;
            // Round toward +z then down a ring: (b - a) x (d - a) points outward.
            if (j != 0) m.indices.insert(m.indices.end(), {a, b, d});
            if (j + 1 != std::uint32_t(rings)) m.indices.insert(m.indices.end(), {b, c, d});
        }
    }
}

void buildPlane(Mesh& m, Vec3 h) {
    Vec3 n(0, 1, 0);
    // Seen from above with +x right and +z forward, (b - a) x (c - a) must point up.
    m.addQuad(vert({-h.x, 0, -h.z}, n, {0, 1}), vert({-h.x, 0, h.z}, n, {0, 0}),
              vert({h.x, 0, h.z}, n, {1, 0}), vert({h.x, 0, -h.z}, n, {1, 1}));
}

void buildWedge(Mesh& m, Vec3 h) {
    const Vec3 a(-h.x, -h.y, -h.z), b(h.x, -h.y, -h.z), c(h.x, -h.y, h.z), d(-h.x, -h.y, h.z);
    const Vec3 e(-h.x, h.y, -h.z), f(h.x, h.y, -h.z);  // top edge, at the back
    addFace(m, a, b, c, d, {0, -1, 0});                // bottom
    addFace(m, b, a, e, f, {0, 0, -1});                // back wall
    Vec3 slope = glm::normalize(glm::cross(c - d, e - d));
    addFace(m, d, c, f, e, slope);
    Vec3 l(-1, 0, 0), r(1, 0, 0);
    m.addTriangle(vert(a, l, {0, 1}), vert(d, l, {1, 1}), vert(e, l, {0, 0}));
    m.addTriangle(vert(b, r, {1, 1}), vert(f, r, {1, 0}), vert(c, r, {0, 1}));
}

}  // namespace

std::optional<PrimitiveKind> primitiveFromName(std::string_view name) {
    for (PrimitiveKind k : {PrimitiveKind::Box, PrimitiveKind::RoundedBox, PrimitiveKind::Cylinder,
                            PrimitiveKind::Sphere, PrimitiveKind::Plane, PrimitiveKind::Wedge}) {
        if (name == primitiveName(k)) return k;
    }
    return std::nullopt;
}

const char* primitiveName(PrimitiveKind kind) {
    switch (kind) {
        case PrimitiveKind::Box:
            return "box";
        case PrimitiveKind::RoundedBox:
            return "roundedBox";
        case PrimitiveKind::Cylinder:
            return "cylinder";
        case PrimitiveKind::Sphere:
            return "sphere";
        case PrimitiveKind::Plane:
            return "plane";
        case PrimitiveKind::Wedge:
            return "wedge";
    }
    return "box";
}

Mesh buildPrimitive(PrimitiveKind kind, Vec3 size, float roundness) {
    Mesh m;
    Vec3 h = glm::abs(size) * 0.5f;
    // A zero size would give degenerate normals; keep a sliver instead.
    h = glm::max(h, Vec3(1e-4f));
    switch (kind) {
        case PrimitiveKind::Box:
            buildBox(m, h);
            break;
        case PrimitiveKind::RoundedBox: {
            float r = std::clamp(roundness, 0.0f, std::min({h.x, h.y, h.z}));
            if (r <= 1e-4f) {
                buildBox(m, h);
            } else {
                buildRoundedBox(m, h, r);
            }
            break;
        }
        case PrimitiveKind::Cylinder:
            buildCylinder(m, h);
            break;
        case PrimitiveKind::Sphere:
            buildSphere(m, h);
            break;
        case PrimitiveKind::Plane:
            buildPlane(m, h);
            break;
        case PrimitiveKind::Wedge:
            buildWedge(m, h);
            break;
    }
    m.markChanged();
    return m;
}

namespace {

// The coarse stand-in of a shape, for the shapes that have one.
std::shared_ptr<const Mesh> coarsePrimitive(PrimitiveKind kind, Vec3 size) {
    const Vec3 h = size * 0.5f;
    Mesh m;
    switch (kind) {
        case PrimitiveKind::RoundedBox:
            buildBox(m, h);
            break;
        case PrimitiveKind::Cylinder:
            buildCylinder(m, h, kCoarseSegments);
            break;
        case PrimitiveKind::Sphere:
            buildSphere(m, h, kCoarseRings, kCoarseSphereSegments);
            break;
        default:
            return nullptr;
    }
    m.markChanged();
    return std::make_shared<const Mesh>(std::move(m));
}

}  // namespace

std::shared_ptr<const Mesh> primitiveMesh(PrimitiveKind kind, Vec3 size, float roundness) {
    using Key = std::tuple<int, float, float, float, float>;
    static std::map<Key, std::shared_ptr<const Mesh>> cache;
    size = glm::abs(size);
    if (kind != PrimitiveKind::RoundedBox) roundness = 0;
    Key key{static_cast<int>(kind), size.x, size.y, size.z, roundness};
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    // Sizes animated by code would grow the cache without end: drop meshes nobody holds.
    if (cache.size() > 4096) {
        std::erase_if(cache, [](const auto& e) { return e.second.use_count() == 1; });
    }
    Mesh built = buildPrimitive(kind, size, roundness);
    built.coarse = coarsePrimitive(kind, size);
    auto mesh = std::make_shared<const Mesh>(std::move(built));
    cache.emplace(key, mesh);
    return mesh;
}

void readValue(const Json& v, PrimitiveKind& out, ReadContext& ctx) {
    if (!v.is_string()) {
        ctx.error("expected a primitive name, found " + jsonTypeName(v));
        return;
    }
    auto k = primitiveFromName(v.get<std::string>());
    if (!k) {
        ctx.error("unknown primitive \"" + v.get<std::string>() +
                  "\" (box, roundedBox, cylinder, sphere, plane or wedge)");
        return;
    }
    out = *k;
}

}  // namespace bd
