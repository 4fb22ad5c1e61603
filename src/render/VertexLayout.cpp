#include "VertexLayout.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstddef>

#include "obj3d/CompiledScene.h"

namespace tk3d {

const TAttributeName kAttributeNames[kAttributeCount] = {
    {kPosition, "aPosition"},       {kColor, "aColor"},       {kTexCoord, "aTexCoord"},
    {kRow0, "aRow0"},               {kRow0 + 1, "aRow1"},     {kRow0 + 2, "aRow2"},
    {kEnd, "aEnd"},                 {kEndColor, "aEndColor"}, {kPreviousStart, "aPreviousStart"},
    {kPreviousEnd, "aPreviousEnd"}, {kNextStart, "aNextStart"}, {kNextEnd, "aNextEnd"},
    {kFaceCorner, "aFaceCorner"},   {kFaceCorner2, "aFaceCorner2"}, {kStripEntry, "aStripEntry"},
};

uint32_t MakeBuffer(uint32_t target, const void* data, int64_t bytes) {
    if (bytes <= 0) return 0;
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(target, buffer);
    glBufferData(target, GLsizeiptr(bytes), data, GL_STATIC_DRAW);
    return buffer;
}

void PointAttribute(uint32_t attribute, int32_t components, uint32_t type, bool normalized, int32_t stride,
                    int64_t offset, uint32_t divisor) {
    glEnableVertexAttribArray(attribute);
    glVertexAttribPointer(attribute, components, type, normalized ? GL_TRUE : GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset));
    glVertexAttribDivisor(attribute, divisor);
}

void ConstantAttribute(uint32_t attribute, float x, float y, float z, float w) {
    glDisableVertexAttribArray(attribute);
    glVertexAttrib4f(attribute, x, y, z, w);
}

void PointSceneVertices(int64_t first, uint32_t divisor) {
    const int64_t base = first * int64_t(sizeof(TSceneVertex));
    PointAttribute(kPosition, 3, GL_FLOAT, false, sizeof(TSceneVertex), base + offsetof(TSceneVertex, Pos), divisor);
    PointAttribute(kColor, 4, GL_UNSIGNED_BYTE, true, sizeof(TSceneVertex), base + offsetof(TSceneVertex, Color),
                   divisor);
}

void PointInstanceRows(int64_t first) {
    for (uint32_t r = 0; r < 3; ++r)
        PointAttribute(kRow0 + r, 4, GL_FLOAT, false, sizeof(TShapeInstance),
                       first * int64_t(sizeof(TShapeInstance)) + int64_t(r * 4 * sizeof(float)), 1);
}

void IdentityRows() {
    ConstantAttribute(kRow0, 1, 0, 0, 0);
    ConstantAttribute(kRow0 + 1, 0, 1, 0, 0);
    ConstantAttribute(kRow0 + 2, 0, 0, 1, 0);
}

TVertexArrayObject::TVertexArrayObject() { glGenVertexArrays(1, &fName); }

TVertexArrayObject::~TVertexArrayObject() { glDeleteVertexArrays(1, &fName); }

void TVertexArrayObject::Bind() const { glBindVertexArray(fName); }

void TVertexArrayObject::DisableArrays() {
    for (uint32_t a = 0; a < kAttributeCount; ++a) {
        glVertexAttribDivisor(a, 0);
        glDisableVertexAttribArray(a);
    }
}

void TVertexArrayObject::Unbind() {
    DisableArrays();
    glBindVertexArray(0);
}

}  // namespace tk3d

namespace tk3d {

void PointSegments(int64_t first, bool neighbours) {
    constexpr int32_t kVertex = sizeof(TSceneVertex), kSegment = 2 * kVertex;
    const int64_t base = (first + kSegmentPadding / 2) * kSegment;
    const int64_t pos = offsetof(TSceneVertex, Pos), color = offsetof(TSceneVertex, Color);
    PointAttribute(kPosition, 3, GL_FLOAT, false, kSegment, base + pos, 1);
    PointAttribute(kColor, 4, GL_UNSIGNED_BYTE, true, kSegment, base + color, 1);
    PointAttribute(kEnd, 3, GL_FLOAT, false, kSegment, base + kVertex + pos, 1);
    PointAttribute(kEndColor, 4, GL_UNSIGNED_BYTE, true, kSegment, base + kVertex + color, 1);
    if (!neighbours) return;
    PointAttribute(kPreviousStart, 3, GL_FLOAT, false, kSegment, base - kSegment + pos, 1);
    PointAttribute(kPreviousEnd, 3, GL_FLOAT, false, kSegment, base - kVertex + pos, 1);
    PointAttribute(kNextStart, 3, GL_FLOAT, false, kSegment, base + kSegment + pos, 1);
    PointAttribute(kNextEnd, 3, GL_FLOAT, false, kSegment, base + kSegment + kVertex + pos, 1);
}

void PointPositions(int64_t first, const uint8_t color[4]) {
    constexpr int32_t kVertex = sizeof(TSceneVertex::Pos);
    PointAttribute(kPosition, 3, GL_FLOAT, false, kVertex, first * kVertex);
    // As GL normalizes the bytes.
    ConstantAttribute(kColor, color[0] / 255.0f, color[1] / 255.0f, color[2] / 255.0f, color[3] / 255.0f);
}

void PointStripEntries(int64_t first) {
    constexpr int32_t kEntry = sizeof(uint16_t);
    PointAttribute(kStripEntry, 3, GL_UNSIGNED_SHORT, false, kEntry, first * kEntry);
}

void PointSegmentFaces(int64_t first) {
    PointAttribute(kFaceCorner, 3, GL_FLOAT, false, sizeof(TFaceCorner), first * int64_t(sizeof(TFaceCorner)), 1);
}

void PointPointFaces(int64_t first) {
    constexpr int32_t kStride = 2 * sizeof(TFaceCorner);
    PointAttribute(kFaceCorner, 3, GL_FLOAT, false, kStride, first * kStride, 1);
    PointAttribute(kFaceCorner2, 3, GL_FLOAT, false, kStride, first * kStride + int64_t(sizeof(TFaceCorner)), 1);
}

}  // namespace tk3d
