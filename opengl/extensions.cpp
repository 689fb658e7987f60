// The extension loader: the flag and pointer definitions, the lists of extensions with the
// entry points each one brings, the whole-word search and the window-system capabilities
// this platform offers (SDL2 pixel formats and swap control, framebuffer objects).
#include "opengl/extensions.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/gl_context.h"

namespace ext {

// --- flags ---
bool has_GL_ARB_depth_texture = false;
bool has_GL_ARB_fragment_program = false;
bool has_GL_ARB_multisample = false;
bool has_GL_ARB_multitexture = false;
bool has_GL_ARB_shadow = false;
bool has_GL_ARB_shadow_ambient = false;
bool has_GL_ARB_texture_compression = false;
bool has_GL_ARB_texture_cube_map = false;
bool has_GL_ARB_texture_env_add = false;
bool has_GL_ARB_texture_env_combine = false;
bool has_GL_ARB_texture_env_crossbar = false;
bool has_GL_ARB_texture_env_dot3 = false;
bool has_GL_ARB_transpose_matrix = false;
bool has_GL_ARB_vertex_blend = false;
bool has_GL_ARB_vertex_buffer_object = false;
bool has_GL_ARB_vertex_program = false;
bool has_GL_ATI_element_array = false;
bool has_GL_ATI_envmap_bumpmap = false;
bool has_GL_ATI_fragment_shader = false;
bool has_GL_ATI_map_object_buffer = false;
bool has_GL_ATI_pn_triangles = false;
bool has_GL_ATI_texture_float = false;
bool has_GL_ATI_texture_mirror_once = false;
bool has_GL_ATI_vertex_array_object = false;
bool has_GL_ATI_vertex_attrib_array_object = false;
bool has_GL_ATI_vertex_streams = false;
bool has_GL_ATIX_texture_env_route = false;
bool has_GL_ATIX_texture_env_combine3 = false;
bool has_GL_EXT_blend_color = false;
bool has_GL_EXT_blend_func_separate = false;
bool has_GL_EXT_blend_minmax = false;
bool has_GL_EXT_blend_subtract = false;
bool has_GL_EXT_compiled_vertex_array = false;
bool has_GL_EXT_draw_range_elements = false;
bool has_GL_EXT_fog_coord = false;
bool has_GL_EXT_packed_pixels = false;
bool has_GL_EXT_polygon_offset = false;
bool has_GL_EXT_stencil_wrap = false;
bool has_GL_EXT_texture3D = false;
bool has_GL_EXT_texture_compression_s3tc = false;
bool has_GL_EXT_texture_edge_clamp = false;
bool has_GL_EXT_texture_env_dot3 = false;
bool has_GL_EXT_texture_filter_anisotropic = false;
bool has_GL_EXT_texture_lod_bias = false;
bool has_GL_EXT_texture_rectangle = false;
bool has_GL_EXT_vertex_shader = false;
bool has_GL_GL2_fragment_shader = false;
bool has_GL_GL2_shader_objects = false;
bool has_GL_GL2_vertex_shader = false;
bool has_GL_HP_occlusion_test = false;
bool has_GL_NV_blend_square = false;
bool has_GL_NV_occlusion_query = false;
bool has_GL_NV_register_combiners = false;
bool has_GL_NV_texture_env_combine4 = false;
bool has_GL_NV_vertex_array_range = false;
bool has_GL_SGIS_generate_mipmap = false;
bool has_GL_EXT_framebuffer_object = false;
bool has_GL_ARB_framebuffer_object = false;
bool has_GL_ARB_texture_float = false;
bool has_WGL_ARB_pbuffer = false;
bool has_WGL_ARB_pixel_format = false;
bool has_WGL_ARB_make_current_read = false;
bool has_WGL_ARB_multisample = false;
bool has_WGL_ARB_render_texture = false;
bool has_WGL_ATI_pixel_format_float = false;
bool has_WGL_EXT_swap_control = false;

int glMajorVersion = 0;
int glMinorVersion = 0;

// --- entry points ---
PFNGLSAMPLECOVERAGEARBPROC glSampleCoverageARB = nullptr;
PFNGLACTIVETEXTUREARBPROC glActiveTextureARB = nullptr;
PFNGLCLIENTACTIVETEXTUREARBPROC glClientActiveTextureARB = nullptr;
PFNGLMULTITEXCOORD1FARBPROC glMultiTexCoord1fARB = nullptr;
PFNGLMULTITEXCOORD2FARBPROC glMultiTexCoord2fARB = nullptr;
PFNGLMULTITEXCOORD3FARBPROC glMultiTexCoord3fARB = nullptr;
PFNGLMULTITEXCOORD4FARBPROC glMultiTexCoord4fARB = nullptr;
PFNGLMULTITEXCOORD1FVARBPROC glMultiTexCoord1fvARB = nullptr;
PFNGLMULTITEXCOORD2FVARBPROC glMultiTexCoord2fvARB = nullptr;
PFNGLMULTITEXCOORD3FVARBPROC glMultiTexCoord3fvARB = nullptr;
PFNGLMULTITEXCOORD4FVARBPROC glMultiTexCoord4fvARB = nullptr;
PFNGLCOMPRESSEDTEXIMAGE3DARBPROC glCompressedTexImage3DARB = nullptr;
PFNGLCOMPRESSEDTEXIMAGE2DARBPROC glCompressedTexImage2DARB = nullptr;
PFNGLCOMPRESSEDTEXIMAGE1DARBPROC glCompressedTexImage1DARB = nullptr;
PFNGLCOMPRESSEDTEXSUBIMAGE3DARBPROC glCompressedTexSubImage3DARB = nullptr;
PFNGLCOMPRESSEDTEXSUBIMAGE2DARBPROC glCompressedTexSubImage2DARB = nullptr;
PFNGLCOMPRESSEDTEXSUBIMAGE1DARBPROC glCompressedTexSubImage1DARB = nullptr;
PFNGLGETCOMPRESSEDTEXIMAGEARBPROC glGetCompressedTexImageARB = nullptr;
PFNGLLOADTRANSPOSEMATRIXFARBPROC glLoadTransposeMatrixfARB = nullptr;
PFNGLLOADTRANSPOSEMATRIXDARBPROC glLoadTransposeMatrixdARB = nullptr;
PFNGLMULTTRANSPOSEMATRIXFARBPROC glMultTransposeMatrixfARB = nullptr;
PFNGLMULTTRANSPOSEMATRIXDARBPROC glMultTransposeMatrixdARB = nullptr;
PFNGLWEIGHTBVARBPROC glWeightbvARB = nullptr;
PFNGLWEIGHTSVARBPROC glWeightsvARB = nullptr;
PFNGLWEIGHTIVARBPROC glWeightivARB = nullptr;
PFNGLWEIGHTFVARBPROC glWeightfvARB = nullptr;
PFNGLWEIGHTDVARBPROC glWeightdvARB = nullptr;
PFNGLWEIGHTUBVARBPROC glWeightubvARB = nullptr;
PFNGLWEIGHTUSVARBPROC glWeightusvARB = nullptr;
PFNGLWEIGHTUIVARBPROC glWeightuivARB = nullptr;
PFNGLWEIGHTPOINTERARBPROC glWeightPointerARB = nullptr;
PFNGLVERTEXBLENDARBPROC glVertexBlendARB = nullptr;
PFNGLBINDBUFFERARBPROC glBindBufferARB = nullptr;
PFNGLDELETEBUFFERSARBPROC glDeleteBuffersARB = nullptr;
PFNGLGENBUFFERSARBPROC glGenBuffersARB = nullptr;
PFNGLISBUFFERARBPROC glIsBufferARB = nullptr;
PFNGLBUFFERDATAARBPROC glBufferDataARB = nullptr;
PFNGLBUFFERSUBDATAARBPROC glBufferSubDataARB = nullptr;
PFNGLGETBUFFERSUBDATAARBPROC glGetBufferSubDataARB = nullptr;
PFNGLMAPBUFFERARBPROC glMapBufferARB = nullptr;
PFNGLUNMAPBUFFERARBPROC glUnmapBufferARB = nullptr;
PFNGLGETBUFFERPARAMETERIVARBPROC glGetBufferParameterivARB = nullptr;
PFNGLGETBUFFERPOINTERVARBPROC glGetBufferPointervARB = nullptr;
PFNGLVERTEXATTRIB1SARBPROC glVertexAttrib1sARB = nullptr;
PFNGLVERTEXATTRIB1FARBPROC glVertexAttrib1fARB = nullptr;
PFNGLVERTEXATTRIB1DARBPROC glVertexAttrib1dARB = nullptr;
PFNGLVERTEXATTRIB2SARBPROC glVertexAttrib2sARB = nullptr;
PFNGLVERTEXATTRIB2FARBPROC glVertexAttrib2fARB = nullptr;
PFNGLVERTEXATTRIB2DARBPROC glVertexAttrib2dARB = nullptr;
PFNGLVERTEXATTRIB3SARBPROC glVertexAttrib3sARB = nullptr;
PFNGLVERTEXATTRIB3FARBPROC glVertexAttrib3fARB = nullptr;
PFNGLVERTEXATTRIB3DARBPROC glVertexAttrib3dARB = nullptr;
PFNGLVERTEXATTRIB4SARBPROC glVertexAttrib4sARB = nullptr;
PFNGLVERTEXATTRIB4FARBPROC glVertexAttrib4fARB = nullptr;
PFNGLVERTEXATTRIB4DARBPROC glVertexAttrib4dARB = nullptr;
PFNGLVERTEXATTRIB4NUBARBPROC glVertexAttrib4NubARB = nullptr;
PFNGLVERTEXATTRIB1SVARBPROC glVertexAttrib1svARB = nullptr;
PFNGLVERTEXATTRIB1FVARBPROC glVertexAttrib1fvARB = nullptr;
PFNGLVERTEXATTRIB1DVARBPROC glVertexAttrib1dvARB = nullptr;
PFNGLVERTEXATTRIB2SVARBPROC glVertexAttrib2svARB = nullptr;
PFNGLVERTEXATTRIB2FVARBPROC glVertexAttrib2fvARB = nullptr;
PFNGLVERTEXATTRIB2DVARBPROC glVertexAttrib2dvARB = nullptr;
PFNGLVERTEXATTRIB3SVARBPROC glVertexAttrib3svARB = nullptr;
PFNGLVERTEXATTRIB3FVARBPROC glVertexAttrib3fvARB = nullptr;
PFNGLVERTEXATTRIB3DVARBPROC glVertexAttrib3dvARB = nullptr;
PFNGLVERTEXATTRIB4BVARBPROC glVertexAttrib4bvARB = nullptr;
PFNGLVERTEXATTRIB4SVARBPROC glVertexAttrib4svARB = nullptr;
PFNGLVERTEXATTRIB4IVARBPROC glVertexAttrib4ivARB = nullptr;
PFNGLVERTEXATTRIB4UBVARBPROC glVertexAttrib4ubvARB = nullptr;
PFNGLVERTEXATTRIB4USVARBPROC glVertexAttrib4usvARB = nullptr;
PFNGLVERTEXATTRIB4UIVARBPROC glVertexAttrib4uivARB = nullptr;
PFNGLVERTEXATTRIB4FVARBPROC glVertexAttrib4fvARB = nullptr;
PFNGLVERTEXATTRIB4DVARBPROC glVertexAttrib4dvARB = nullptr;
PFNGLVERTEXATTRIB4NBVARBPROC glVertexAttrib4NbvARB = nullptr;
PFNGLVERTEXATTRIB4NSVARBPROC glVertexAttrib4NsvARB = nullptr;
PFNGLVERTEXATTRIB4NIVARBPROC glVertexAttrib4NivARB = nullptr;
PFNGLVERTEXATTRIB4NUBVARBPROC glVertexAttrib4NubvARB = nullptr;
PFNGLVERTEXATTRIB4NUSVARBPROC glVertexAttrib4NusvARB = nullptr;
PFNGLVERTEXATTRIB4NUIVARBPROC glVertexAttrib4NuivARB = nullptr;
PFNGLVERTEXATTRIBPOINTERARBPROC glVertexAttribPointerARB = nullptr;
PFNGLENABLEVERTEXATTRIBARRAYARBPROC glEnableVertexAttribArrayARB = nullptr;
PFNGLDISABLEVERTEXATTRIBARRAYARBPROC glDisableVertexAttribArrayARB = nullptr;
PFNGLPROGRAMSTRINGARBPROC glProgramStringARB = nullptr;
PFNGLBINDPROGRAMARBPROC glBindProgramARB = nullptr;
PFNGLDELETEPROGRAMSARBPROC glDeleteProgramsARB = nullptr;
PFNGLGENPROGRAMSARBPROC glGenProgramsARB = nullptr;
PFNGLPROGRAMENVPARAMETER4DARBPROC glProgramEnvParameter4dARB = nullptr;
PFNGLPROGRAMENVPARAMETER4DVARBPROC glProgramEnvParameter4dvARB = nullptr;
PFNGLPROGRAMENVPARAMETER4FARBPROC glProgramEnvParameter4fARB = nullptr;
PFNGLPROGRAMENVPARAMETER4FVARBPROC glProgramEnvParameter4fvARB = nullptr;
PFNGLPROGRAMLOCALPARAMETER4DARBPROC glProgramLocalParameter4dARB = nullptr;
PFNGLPROGRAMLOCALPARAMETER4DVARBPROC glProgramLocalParameter4dvARB = nullptr;
PFNGLPROGRAMLOCALPARAMETER4FARBPROC glProgramLocalParameter4fARB = nullptr;
PFNGLPROGRAMLOCALPARAMETER4FVARBPROC glProgramLocalParameter4fvARB = nullptr;
PFNGLGETPROGRAMENVPARAMETERDVARBPROC glGetProgramEnvParameterdvARB = nullptr;
PFNGLGETPROGRAMENVPARAMETERFVARBPROC glGetProgramEnvParameterfvARB = nullptr;
PFNGLGETPROGRAMLOCALPARAMETERDVARBPROC glGetProgramLocalParameterdvARB = nullptr;
PFNGLGETPROGRAMLOCALPARAMETERFVARBPROC glGetProgramLocalParameterfvARB = nullptr;
PFNGLGETPROGRAMIVARBPROC glGetProgramivARB = nullptr;
PFNGLGETPROGRAMSTRINGARBPROC glGetProgramStringARB = nullptr;
PFNGLGETVERTEXATTRIBDVARBPROC glGetVertexAttribdvARB = nullptr;
PFNGLGETVERTEXATTRIBFVARBPROC glGetVertexAttribfvARB = nullptr;
PFNGLGETVERTEXATTRIBIVARBPROC glGetVertexAttribivARB = nullptr;
PFNGLGETVERTEXATTRIBPOINTERVARBPROC glGetVertexAttribPointervARB = nullptr;
PFNGLISPROGRAMARBPROC glIsProgramARB = nullptr;
PFNGLELEMENTPOINTERATIPROC glElementPointerATI = nullptr;
PFNGLDRAWELEMENTARRAYATIPROC glDrawElementArrayATI = nullptr;
PFNGLDRAWRANGEELEMENTARRAYATIPROC glDrawRangeElementArrayATI = nullptr;
PFNGLTEXBUMPPARAMETERIVATIPROC glTexBumpParameterivATI = nullptr;
PFNGLTEXBUMPPARAMETERFVATIPROC glTexBumpParameterfvATI = nullptr;
PFNGLGETTEXBUMPPARAMETERIVATIPROC glGetTexBumpParameterivATI = nullptr;
PFNGLGETTEXBUMPPARAMETERFVATIPROC glGetTexBumpParameterfvATI = nullptr;
PFNGLGENFRAGMENTSHADERSATIPROC glGenFragmentShadersATI = nullptr;
PFNGLBINDFRAGMENTSHADERATIPROC glBindFragmentShaderATI = nullptr;
PFNGLDELETEFRAGMENTSHADERATIPROC glDeleteFragmentShaderATI = nullptr;
PFNGLBEGINFRAGMENTSHADERATIPROC glBeginFragmentShaderATI = nullptr;
PFNGLENDFRAGMENTSHADERATIPROC glEndFragmentShaderATI = nullptr;
PFNGLPASSTEXCOORDATIPROC glPassTexCoordATI = nullptr;
PFNGLSAMPLEMAPATIPROC glSampleMapATI = nullptr;
PFNGLCOLORFRAGMENTOP1ATIPROC glColorFragmentOp1ATI = nullptr;
PFNGLCOLORFRAGMENTOP2ATIPROC glColorFragmentOp2ATI = nullptr;
PFNGLCOLORFRAGMENTOP3ATIPROC glColorFragmentOp3ATI = nullptr;
PFNGLALPHAFRAGMENTOP1ATIPROC glAlphaFragmentOp1ATI = nullptr;
PFNGLALPHAFRAGMENTOP2ATIPROC glAlphaFragmentOp2ATI = nullptr;
PFNGLALPHAFRAGMENTOP3ATIPROC glAlphaFragmentOp3ATI = nullptr;
PFNGLSETFRAGMENTSHADERCONSTANTATIPROC glSetFragmentShaderConstantATI = nullptr;
PFNGLMAPOBJECTBUFFERATIPROC glMapObjectBufferATI = nullptr;
PFNGLUNMAPOBJECTBUFFERATIPROC glUnmapObjectBufferATI = nullptr;
PFNGLPNTRIANGLESIATIPROC glPNTrianglesiATI = nullptr;
PFNGLPNTRIANGLESFATIPROC glPNTrianglesfATI = nullptr;
PFNGLNEWOBJECTBUFFERATIPROC glNewObjectBufferATI = nullptr;
PFNGLISOBJECTBUFFERATIPROC glIsObjectBufferATI = nullptr;
PFNGLUPDATEOBJECTBUFFERATIPROC glUpdateObjectBufferATI = nullptr;
PFNGLGETOBJECTBUFFERFVATIPROC glGetObjectBufferfvATI = nullptr;
PFNGLGETOBJECTBUFFERIVATIPROC glGetObjectBufferivATI = nullptr;
PFNGLFREEOBJECTBUFFERATIPROC glDeleteObjectBufferATI = nullptr;
PFNGLARRAYOBJECTATIPROC glArrayObjectATI = nullptr;
PFNGLGETARRAYOBJECTFVATIPROC glGetArrayObjectfvATI = nullptr;
PFNGLGETARRAYOBJECTIVATIPROC glGetArrayObjectivATI = nullptr;
PFNGLVARIANTARRAYOBJECTATIPROC glVariantArrayObjectATI = nullptr;
PFNGLGETVARIANTARRAYOBJECTFVATIPROC glGetVariantArrayObjectfvATI = nullptr;
PFNGLGETVARIANTARRAYOBJECTIVATIPROC glGetVariantArrayObjectivATI = nullptr;
PFNGLVERTEXATTRIBARRAYOBJECTATIPROC glVertexAttribArrayObjectATI = nullptr;
PFNGLCLIENTACTIVEVERTEXSTREAMATIPROC glClientActiveVertexStreamATI = nullptr;
PFNGLVERTEXBLENDENVIATIPROC glVertexBlendEnviATI = nullptr;
PFNGLVERTEXBLENDENVFATIPROC glVertexBlendEnvfATI = nullptr;
PFNGLVERTEXSTREAM2SATIPROC glVertexStream2sATI = nullptr;
PFNGLVERTEXSTREAM2SVATIPROC glVertexStream2svATI = nullptr;
PFNGLVERTEXSTREAM2IATIPROC glVertexStream2iATI = nullptr;
PFNGLVERTEXSTREAM2IVATIPROC glVertexStream2ivATI = nullptr;
PFNGLVERTEXSTREAM2FATIPROC glVertexStream2fATI = nullptr;
PFNGLVERTEXSTREAM2FVATIPROC glVertexStream2fvATI = nullptr;
PFNGLVERTEXSTREAM2DATIPROC glVertexStream2dATI = nullptr;
PFNGLVERTEXSTREAM2DVATIPROC glVertexStream2dvATI = nullptr;
PFNGLVERTEXSTREAM3SATIPROC glVertexStream3sATI = nullptr;
PFNGLVERTEXSTREAM3SVATIPROC glVertexStream3svATI = nullptr;
PFNGLVERTEXSTREAM3IATIPROC glVertexStream3iATI = nullptr;
PFNGLVERTEXSTREAM3IVATIPROC glVertexStream3ivATI = nullptr;
PFNGLVERTEXSTREAM3FATIPROC glVertexStream3fATI = nullptr;
PFNGLVERTEXSTREAM3FVATIPROC glVertexStream3fvATI = nullptr;
PFNGLVERTEXSTREAM3DATIPROC glVertexStream3dATI = nullptr;
PFNGLVERTEXSTREAM3DVATIPROC glVertexStream3dvATI = nullptr;
PFNGLVERTEXSTREAM4SATIPROC glVertexStream4sATI = nullptr;
PFNGLVERTEXSTREAM4SVATIPROC glVertexStream4svATI = nullptr;
PFNGLVERTEXSTREAM4IATIPROC glVertexStream4iATI = nullptr;
PFNGLVERTEXSTREAM4IVATIPROC glVertexStream4ivATI = nullptr;
PFNGLVERTEXSTREAM4FATIPROC glVertexStream4fATI = nullptr;
PFNGLVERTEXSTREAM4FVATIPROC glVertexStream4fvATI = nullptr;
PFNGLVERTEXSTREAM4DATIPROC glVertexStream4dATI = nullptr;
PFNGLVERTEXSTREAM4DVATIPROC glVertexStream4dvATI = nullptr;
PFNGLNORMALSTREAM3BATIPROC glNormalStream3bATI = nullptr;
PFNGLNORMALSTREAM3BVATIPROC glNormalStream3bvATI = nullptr;
PFNGLNORMALSTREAM3SATIPROC glNormalStream3sATI = nullptr;
PFNGLNORMALSTREAM3SVATIPROC glNormalStream3svATI = nullptr;
PFNGLNORMALSTREAM3IATIPROC glNormalStream3iATI = nullptr;
PFNGLNORMALSTREAM3IVATIPROC glNormalStream3ivATI = nullptr;
PFNGLNORMALSTREAM3FATIPROC glNormalStream3fATI = nullptr;
PFNGLNORMALSTREAM3FVATIPROC glNormalStream3fvATI = nullptr;
PFNGLNORMALSTREAM3DATIPROC glNormalStream3dATI = nullptr;
PFNGLNORMALSTREAM3DVATIPROC glNormalStream3dvATI = nullptr;
PFNGLBLENDCOLOREXTPROC glBlendColorEXT = nullptr;
PFNGLBLENDFUNCSEPARATEEXTPROC glBlendFuncSeparateEXT = nullptr;
PFNGLBLENDEQUATIONEXTPROC glBlendEquationEXT = nullptr;
PFNGLLOCKARRAYSEXTPROC glLockArraysEXT = nullptr;
PFNGLUNLOCKARRAYSEXTPROC glUnlockArraysEXT = nullptr;
PFNGLDRAWRANGEELEMENTSEXTPROC glDrawRangeElementsEXT = nullptr;
PFNGLFOGCOORDFEXTPROC glFogCoordfEXT = nullptr;
PFNGLFOGCOORDFVEXTPROC glFogCoordfvEXT = nullptr;
PFNGLFOGCOORDDEXTPROC glFogCoorddEXT = nullptr;
PFNGLFOGCOORDDVEXTPROC glFogCoorddvEXT = nullptr;
PFNGLFOGCOORDPOINTEREXTPROC glFogCoordPointerEXT = nullptr;
PFNGLPOLYGONOFFSETEXTPROC glPolygonOffsetEXT = nullptr;
PFNGLTEXIMAGE3DEXTPROC glTexImage3DEXT = nullptr;
PFNGLBEGINVERTEXSHADEREXTPROC glBeginVertexShaderEXT = nullptr;
PFNGLENDVERTEXSHADEREXTPROC glEndVertexShaderEXT = nullptr;
PFNGLBINDVERTEXSHADEREXTPROC glBindVertexShaderEXT = nullptr;
PFNGLGENVERTEXSHADERSEXTPROC glGenVertexShadersEXT = nullptr;
PFNGLDELETEVERTEXSHADEREXTPROC glDeleteVertexShaderEXT = nullptr;
PFNGLSHADEROP1EXTPROC glShaderOp1EXT = nullptr;
PFNGLSHADEROP2EXTPROC glShaderOp2EXT = nullptr;
PFNGLSHADEROP3EXTPROC glShaderOp3EXT = nullptr;
PFNGLSWIZZLEEXTPROC glSwizzleEXT = nullptr;
PFNGLWRITEMASKEXTPROC glWriteMaskEXT = nullptr;
PFNGLINSERTCOMPONENTEXTPROC glInsertComponentEXT = nullptr;
PFNGLEXTRACTCOMPONENTEXTPROC glExtractComponentEXT = nullptr;
PFNGLGENSYMBOLSEXTPROC glGenSymbolsEXT = nullptr;
PFNGLSETINVARIANTEXTPROC glSetInvariantEXT = nullptr;
PFNGLSETLOCALCONSTANTEXTPROC glSetLocalConstantEXT = nullptr;
PFNGLVARIANTBVEXTPROC glVariantbvEXT = nullptr;
PFNGLVARIANTSVEXTPROC glVariantsvEXT = nullptr;
PFNGLVARIANTIVEXTPROC glVariantivEXT = nullptr;
PFNGLVARIANTFVEXTPROC glVariantfvEXT = nullptr;
PFNGLVARIANTDVEXTPROC glVariantdvEXT = nullptr;
PFNGLVARIANTUBVEXTPROC glVariantubvEXT = nullptr;
PFNGLVARIANTUSVEXTPROC glVariantusvEXT = nullptr;
PFNGLVARIANTUIVEXTPROC glVariantuivEXT = nullptr;
PFNGLVARIANTPOINTEREXTPROC glVariantPointerEXT = nullptr;
PFNGLENABLEVARIANTCLIENTSTATEEXTPROC glEnableVariantClientStateEXT = nullptr;
PFNGLDISABLEVARIANTCLIENTSTATEEXTPROC glDisableVariantClientStateEXT = nullptr;
PFNGLBINDLIGHTPARAMETEREXTPROC glBindLightParameterEXT = nullptr;
PFNGLBINDMATERIALPARAMETEREXTPROC glBindMaterialParameterEXT = nullptr;
PFNGLBINDTEXGENPARAMETEREXTPROC glBindTexGenParameterEXT = nullptr;
PFNGLBINDTEXTUREUNITPARAMETEREXTPROC glBindTextureUnitParameterEXT = nullptr;
PFNGLBINDPARAMETEREXTPROC glBindParameterEXT = nullptr;
PFNGLISVARIANTENABLEDEXTPROC glIsVariantEnabledEXT = nullptr;
PFNGLGETVARIANTBOOLEANVEXTPROC glGetVariantBooleanvEXT = nullptr;
PFNGLGETVARIANTINTEGERVEXTPROC glGetVariantIntegervEXT = nullptr;
PFNGLGETVARIANTFLOATVEXTPROC glGetVariantFloatvEXT = nullptr;
PFNGLGETVARIANTPOINTERVEXTPROC glGetVariantPointervEXT = nullptr;
PFNGLGETINVARIANTBOOLEANVEXTPROC glGetInvariantBooleanvEXT = nullptr;
PFNGLGETINVARIANTINTEGERVEXTPROC glGetInvariantIntegervEXT = nullptr;
PFNGLGETINVARIANTFLOATVEXTPROC glGetInvariantFloatvEXT = nullptr;
PFNGLGETLOCALCONSTANTBOOLEANVEXTPROC glGetLocalConstantBooleanvEXT = nullptr;
PFNGLGETLOCALCONSTANTINTEGERVEXTPROC glGetLocalConstantIntegervEXT = nullptr;
PFNGLGETLOCALCONSTANTFLOATVEXTPROC glGetLocalConstantFloatvEXT = nullptr;
PFNGL2GENERICPROC glDeleteObjectGL2 = nullptr;
PFNGL2GENERICPROC glDeleteObjectsGL2 = nullptr;
PFNGL2GENERICPROC glGetHandleGL2 = nullptr;
PFNGL2GENERICPROC glDetachObjectGL2 = nullptr;
PFNGL2GENERICPROC glObjectParameterfGL2 = nullptr;
PFNGL2GENERICPROC glObjectParameteriGL2 = nullptr;
PFNGL2GENERICPROC glGetObjectParameterfvGL2 = nullptr;
PFNGL2GENERICPROC glGetObjectParameterivGL2 = nullptr;
PFNGL2GENERICPROC glCreateShaderObjectGL2 = nullptr;
PFNGL2GENERICPROC glLoadShaderGL2 = nullptr;
PFNGL2GENERICPROC glAppendShaderGL2 = nullptr;
PFNGL2GENERICPROC glCompileShaderGL2 = nullptr;
PFNGL2GENERICPROC glGetInfoLogGL2 = nullptr;
PFNGL2GENERICPROC glGetShaderStringGL2 = nullptr;
PFNGL2GENERICPROC glCreateProgramObjectGL2 = nullptr;
PFNGL2GENERICPROC glAttachShaderObjectGL2 = nullptr;
PFNGL2GENERICPROC glLinkProgramGL2 = nullptr;
PFNGL2GENERICPROC glUseProgramObjectGL2 = nullptr;
PFNGL2GENERICPROC glLoadUniform1fGL2 = nullptr;
PFNGL2GENERICPROC glLoadUniform2fGL2 = nullptr;
PFNGL2GENERICPROC glLoadUniform3fGL2 = nullptr;
PFNGL2GENERICPROC glLoadUniform4fGL2 = nullptr;
PFNGL2GENERICPROC glLoadUniform1fvGL2 = nullptr;
PFNGL2GENERICPROC glLoadUniform2fvGL2 = nullptr;
PFNGL2GENERICPROC glLoadUniform3fvGL2 = nullptr;
PFNGL2GENERICPROC glLoadUniform4fvGL2 = nullptr;
PFNGL2GENERICPROC glLoadUniformIntGL2 = nullptr;
PFNGL2GENERICPROC glLoadUniformBoolGL2 = nullptr;
PFNGL2GENERICPROC glLoadUniformArray1fvGL2 = nullptr;
PFNGL2GENERICPROC glLoadUniformArray2fvGL2 = nullptr;
PFNGL2GENERICPROC glLoadUniformArray3fvGL2 = nullptr;
PFNGL2GENERICPROC glLoadUniformArray4fvGL2 = nullptr;
PFNGL2GENERICPROC glLoadUniformMatrix2fvGL2 = nullptr;
PFNGL2GENERICPROC glLoadUniformMatrix3fvGL2 = nullptr;
PFNGL2GENERICPROC glLoadUniformMatrix4fvGL2 = nullptr;
PFNGL2GENERICPROC glLoadUniformMatrixArray2fvGL2 = nullptr;
PFNGL2GENERICPROC glLoadUniformMatrixArray3fvGL2 = nullptr;
PFNGL2GENERICPROC glLoadUniformMatrixArray4fvGL2 = nullptr;
PFNGL2GENERICPROC glGetUniformLocationGL2 = nullptr;
PFNGL2GENERICPROC glGetUniformfvGL2 = nullptr;
PFNGL2GENERICPROC glGetUniformivGL2 = nullptr;
PFNGL2GENERICPROC glBindAttributeLocationGL2 = nullptr;
PFNGL2GENERICPROC glGetActiveAttributesGL2 = nullptr;
PFNGLGENOCCLUSIONQUERIESNVPROC glGenOcclusionQueriesNV = nullptr;
PFNGLDELETEOCCLUSIONQUERIESNVPROC glDeleteOcclusionQueriesNV = nullptr;
PFNGLISOCCLUSIONQUERYNVPROC glIsOcclusionQueryNV = nullptr;
PFNGLBEGINOCCLUSIONQUERYNVPROC glBeginOcclusionQueryNV = nullptr;
PFNGLENDOCCLUSIONQUERYNVPROC glEndOcclusionQueryNV = nullptr;
PFNGLGETOCCLUSIONQUERYIVNVPROC glGetOcclusionQueryivNV = nullptr;
PFNGLGETOCCLUSIONQUERYUIVNVPROC glGetOcclusionQueryuivNV = nullptr;
PFNGLCOMBINERPARAMETERFVNVPROC glCombinerParameterfvNV = nullptr;
PFNGLCOMBINERPARAMETERFNVPROC glCombinerParameterfNV = nullptr;
PFNGLCOMBINERPARAMETERIVNVPROC glCombinerParameterivNV = nullptr;
PFNGLCOMBINERPARAMETERINVPROC glCombinerParameteriNV = nullptr;
PFNGLCOMBINERINPUTNVPROC glCombinerInputNV = nullptr;
PFNGLCOMBINEROUTPUTNVPROC glCombinerOutputNV = nullptr;
PFNGLFINALCOMBINERINPUTNVPROC glFinalCombinerInputNV = nullptr;
PFNGLGETCOMBINERINPUTPARAMETERFVNVPROC glGetCombinerInputParameterfvNV = nullptr;
PFNGLGETCOMBINERINPUTPARAMETERIVNVPROC glGetCombinerInputParameterivNV = nullptr;
PFNGLGETCOMBINEROUTPUTPARAMETERFVNVPROC glGetCombinerOutputParameterfvNV = nullptr;
PFNGLGETCOMBINEROUTPUTPARAMETERIVNVPROC glGetCombinerOutputParameterivNV = nullptr;
PFNGLGETFINALCOMBINERINPUTPARAMETERFVNVPROC glGetFinalCombinerInputParameterfvNV = nullptr;
PFNGLGETFINALCOMBINERINPUTPARAMETERIVNVPROC glGetFinalCombinerInputParameterivNV = nullptr;
PFNGLFLUSHVERTEXARRAYRANGENVPROC glFlushVertexArrayRangeNV = nullptr;
PFNGLVERTEXARRAYRANGENVPROC glVertexArrayRangeNV = nullptr;
PFNALLOCATEMEMORYNVPROC wglAllocateMemoryNV = nullptr;
PFNFREEMEMORYNVPROC wglFreeMemoryNV = nullptr;

}  // namespace ext

namespace {

// One entry point: the name it is looked up by and how the fetched address is stored.
struct EntryPoint {
    const char* name;
    void (*store)(void* address);
};

#define ENTRY_AS(pointer, lookup)                                                                                      \
    {                                                                                                                  \
        lookup, [](void* p) { ext::pointer = reinterpret_cast<decltype(ext::pointer)>(p); }                            \
    }
#define ENTRY(pointer) ENTRY_AS(pointer, #pointer)

const EntryPoint ARB_MULTISAMPLE_ENTRIES[] = {
    ENTRY(glSampleCoverageARB),
};
const EntryPoint ARB_MULTITEXTURE_ENTRIES[] = {
    ENTRY(glActiveTextureARB),    ENTRY(glClientActiveTextureARB), ENTRY(glMultiTexCoord1fARB),
    ENTRY(glMultiTexCoord2fARB),  ENTRY(glMultiTexCoord3fARB),     ENTRY(glMultiTexCoord4fARB),
    ENTRY(glMultiTexCoord1fvARB), ENTRY(glMultiTexCoord2fvARB),    ENTRY(glMultiTexCoord3fvARB),
    ENTRY(glMultiTexCoord4fvARB),
};
const EntryPoint ARB_TEXTURE_COMPRESSION_ENTRIES[] = {
    ENTRY(glCompressedTexImage3DARB),    ENTRY(glCompressedTexImage2DARB),    ENTRY(glCompressedTexImage1DARB),
    ENTRY(glCompressedTexSubImage3DARB), ENTRY(glCompressedTexSubImage2DARB), ENTRY(glCompressedTexSubImage1DARB),
    ENTRY(glGetCompressedTexImageARB),
};
const EntryPoint ARB_TRANSPOSE_MATRIX_ENTRIES[] = {
    ENTRY(glLoadTransposeMatrixfARB),
    ENTRY(glLoadTransposeMatrixdARB),
    ENTRY(glMultTransposeMatrixfARB),
    ENTRY(glMultTransposeMatrixdARB),
};
const EntryPoint ARB_VERTEX_BLEND_ENTRIES[] = {
    ENTRY(glWeightbvARB),      ENTRY(glWeightsvARB),    ENTRY(glWeightivARB),  ENTRY(glWeightfvARB),
    ENTRY(glWeightdvARB),      ENTRY(glWeightubvARB),   ENTRY(glWeightusvARB), ENTRY(glWeightuivARB),
    ENTRY(glWeightPointerARB), ENTRY(glVertexBlendARB),
};
const EntryPoint ARB_VERTEX_BUFFER_OBJECT_ENTRIES[] = {
    ENTRY(glBindBufferARB),  ENTRY(glDeleteBuffersARB),        ENTRY(glGenBuffersARB),        ENTRY(glIsBufferARB),
    ENTRY(glBufferDataARB),  ENTRY(glBufferSubDataARB),        ENTRY(glGetBufferSubDataARB),  ENTRY(glMapBufferARB),
    ENTRY(glUnmapBufferARB), ENTRY(glGetBufferParameterivARB), ENTRY(glGetBufferPointervARB),
};
const EntryPoint ARB_VERTEX_PROGRAM_ENTRIES[] = {
    ENTRY(glVertexAttrib1sARB),
    ENTRY(glVertexAttrib1fARB),
    ENTRY(glVertexAttrib1dARB),
    ENTRY(glVertexAttrib2sARB),
    ENTRY(glVertexAttrib2fARB),
    ENTRY(glVertexAttrib2dARB),
    ENTRY(glVertexAttrib3sARB),
    ENTRY(glVertexAttrib3fARB),
    ENTRY(glVertexAttrib3dARB),
    ENTRY(glVertexAttrib4sARB),
    ENTRY(glVertexAttrib4fARB),
    ENTRY(glVertexAttrib4dARB),
    ENTRY(glVertexAttrib4NubARB),
    ENTRY(glVertexAttrib1svARB),
    ENTRY(glVertexAttrib1fvARB),
    ENTRY(glVertexAttrib1dvARB),
    ENTRY(glVertexAttrib2svARB),
    ENTRY(glVertexAttrib2fvARB),
    ENTRY(glVertexAttrib2dvARB),
    ENTRY(glVertexAttrib3svARB),
    ENTRY(glVertexAttrib3fvARB),
    ENTRY(glVertexAttrib3dvARB),
    ENTRY(glVertexAttrib4bvARB),
    ENTRY(glVertexAttrib4svARB),
    ENTRY(glVertexAttrib4ivARB),
    ENTRY(glVertexAttrib4ubvARB),
    ENTRY(glVertexAttrib4usvARB),
    ENTRY(glVertexAttrib4uivARB),
    ENTRY(glVertexAttrib4fvARB),
    ENTRY(glVertexAttrib4dvARB),
    ENTRY(glVertexAttrib4NbvARB),
    ENTRY(glVertexAttrib4NsvARB),
    ENTRY(glVertexAttrib4NivARB),
    ENTRY(glVertexAttrib4NubvARB),
    ENTRY(glVertexAttrib4NusvARB),
    ENTRY(glVertexAttrib4NuivARB),
    ENTRY(glVertexAttribPointerARB),
    ENTRY(glEnableVertexAttribArrayARB),
    ENTRY(glDisableVertexAttribArrayARB),
    ENTRY(glProgramStringARB),
    ENTRY(glBindProgramARB),
    ENTRY(glDeleteProgramsARB),
    ENTRY(glGenProgramsARB),
    ENTRY(glProgramEnvParameter4dARB),
    ENTRY(glProgramEnvParameter4dvARB),
    ENTRY(glProgramEnvParameter4fARB),
    ENTRY(glProgramEnvParameter4fvARB),
    ENTRY(glProgramLocalParameter4dARB),
    ENTRY(glProgramLocalParameter4dvARB),
    ENTRY(glProgramLocalParameter4fARB),
    ENTRY(glProgramLocalParameter4fvARB),
    ENTRY(glGetProgramEnvParameterdvARB),
    ENTRY(glGetProgramEnvParameterfvARB),
    ENTRY(glGetProgramLocalParameterdvARB),
    ENTRY(glGetProgramLocalParameterfvARB),
    ENTRY(glGetProgramivARB),
    ENTRY(glGetProgramStringARB),
    ENTRY(glGetVertexAttribdvARB),
    ENTRY(glGetVertexAttribfvARB),
    ENTRY(glGetVertexAttribivARB),
    ENTRY(glGetVertexAttribPointervARB),
    ENTRY(glIsProgramARB),
};
const EntryPoint ATI_ELEMENT_ARRAY_ENTRIES[] = {
    ENTRY(glElementPointerATI),
    ENTRY(glDrawElementArrayATI),
    ENTRY(glDrawRangeElementArrayATI),
};
const EntryPoint ATI_ENVMAP_BUMPMAP_ENTRIES[] = {
    ENTRY(glTexBumpParameterivATI),
    ENTRY(glTexBumpParameterfvATI),
    ENTRY(glGetTexBumpParameterivATI),
    ENTRY(glGetTexBumpParameterfvATI),
};
const EntryPoint ATI_FRAGMENT_SHADER_ENTRIES[] = {
    ENTRY(glGenFragmentShadersATI),  ENTRY(glBindFragmentShaderATI),        ENTRY(glDeleteFragmentShaderATI),
    ENTRY(glBeginFragmentShaderATI), ENTRY(glEndFragmentShaderATI),         ENTRY(glPassTexCoordATI),
    ENTRY(glSampleMapATI),           ENTRY(glColorFragmentOp1ATI),          ENTRY(glColorFragmentOp2ATI),
    ENTRY(glColorFragmentOp3ATI),    ENTRY(glAlphaFragmentOp1ATI),          ENTRY(glAlphaFragmentOp2ATI),
    ENTRY(glAlphaFragmentOp3ATI),    ENTRY(glSetFragmentShaderConstantATI),
};
const EntryPoint ATI_MAP_OBJECT_BUFFER_ENTRIES[] = {
    ENTRY(glMapObjectBufferATI),
    ENTRY(glUnmapObjectBufferATI),
};
const EntryPoint ATI_PN_TRIANGLES_ENTRIES[] = {
    ENTRY(glPNTrianglesiATI),
    ENTRY(glPNTrianglesfATI),
};
const EntryPoint ATI_VERTEX_ARRAY_OBJECT_ENTRIES[] = {
    ENTRY(glNewObjectBufferATI),    ENTRY(glIsObjectBufferATI),          ENTRY(glUpdateObjectBufferATI),
    ENTRY(glGetObjectBufferfvATI),  ENTRY(glGetObjectBufferivATI),       ENTRY(glDeleteObjectBufferATI),
    ENTRY(glArrayObjectATI),        ENTRY(glGetArrayObjectfvATI),        ENTRY(glGetArrayObjectivATI),
    ENTRY(glVariantArrayObjectATI), ENTRY(glGetVariantArrayObjectfvATI), ENTRY(glGetVariantArrayObjectivATI),
};
const EntryPoint ATI_VERTEX_ATTRIB_ARRAY_OBJECT_ENTRIES[] = {
    ENTRY(glVertexAttribArrayObjectATI),
};
const EntryPoint ATI_VERTEX_STREAMS_ENTRIES[] = {
    ENTRY(glClientActiveVertexStreamATI), ENTRY(glVertexBlendEnviATI), ENTRY(glVertexBlendEnvfATI),
    ENTRY(glVertexStream2sATI),           ENTRY(glVertexStream2svATI), ENTRY(glVertexStream2iATI),
    ENTRY(glVertexStream2ivATI),          ENTRY(glVertexStream2fATI),  ENTRY(glVertexStream2fvATI),
    ENTRY(glVertexStream2dATI),           ENTRY(glVertexStream2dvATI), ENTRY(glVertexStream3sATI),
    ENTRY(glVertexStream3svATI),          ENTRY(glVertexStream3iATI),  ENTRY(glVertexStream3ivATI),
    ENTRY(glVertexStream3fATI),           ENTRY(glVertexStream3fvATI), ENTRY(glVertexStream3dATI),
    ENTRY(glVertexStream3dvATI),          ENTRY(glVertexStream4sATI),  ENTRY(glVertexStream4svATI),
    ENTRY(glVertexStream4iATI),           ENTRY(glVertexStream4ivATI), ENTRY(glVertexStream4fATI),
    ENTRY(glVertexStream4fvATI),          ENTRY(glVertexStream4dATI),  ENTRY(glVertexStream4dvATI),
    ENTRY(glNormalStream3bATI),           ENTRY(glNormalStream3bvATI), ENTRY(glNormalStream3sATI),
    ENTRY(glNormalStream3svATI),          ENTRY(glNormalStream3iATI),  ENTRY(glNormalStream3ivATI),
    ENTRY(glNormalStream3fATI),           ENTRY(glNormalStream3fvATI), ENTRY(glNormalStream3dATI),
    ENTRY(glNormalStream3dvATI),
};
const EntryPoint EXT_BLEND_COLOR_ENTRIES[] = {
    ENTRY(glBlendColorEXT),
};
const EntryPoint EXT_BLEND_FUNC_SEPARATE_ENTRIES[] = {
    ENTRY(glBlendFuncSeparateEXT),
};
const EntryPoint EXT_BLEND_SUBTRACT_ENTRIES[] = {
    ENTRY(glBlendEquationEXT),
};
const EntryPoint EXT_COMPILED_VERTEX_ARRAY_ENTRIES[] = {
    ENTRY(glLockArraysEXT),
    ENTRY(glUnlockArraysEXT),
};
const EntryPoint EXT_DRAW_RANGE_ELEMENTS_ENTRIES[] = {
    ENTRY(glDrawRangeElementsEXT),
};
const EntryPoint EXT_FOG_COORD_ENTRIES[] = {
    ENTRY(glFogCoordfEXT),  ENTRY(glFogCoordfvEXT),      ENTRY(glFogCoorddEXT),
    ENTRY(glFogCoorddvEXT), ENTRY(glFogCoordPointerEXT),
};
const EntryPoint EXT_POLYGON_OFFSET_ENTRIES[] = {
    ENTRY(glPolygonOffsetEXT),
};
const EntryPoint EXT_TEXTURE3D_ENTRIES[] = {
    ENTRY(glTexImage3DEXT),
};
const EntryPoint EXT_VERTEX_SHADER_ENTRIES[] = {
    ENTRY(glBeginVertexShaderEXT),
    ENTRY(glEndVertexShaderEXT),
    ENTRY(glBindVertexShaderEXT),
    ENTRY(glGenVertexShadersEXT),
    ENTRY(glDeleteVertexShaderEXT),
    ENTRY(glShaderOp1EXT),
    ENTRY(glShaderOp2EXT),
    ENTRY(glShaderOp3EXT),
    ENTRY(glSwizzleEXT),
    ENTRY(glWriteMaskEXT),
    ENTRY(glInsertComponentEXT),
    ENTRY(glExtractComponentEXT),
    ENTRY(glGenSymbolsEXT),
    ENTRY(glSetInvariantEXT),
    ENTRY(glSetLocalConstantEXT),
    ENTRY(glVariantbvEXT),
    ENTRY(glVariantsvEXT),
    ENTRY(glVariantivEXT),
    ENTRY(glVariantfvEXT),
    ENTRY(glVariantdvEXT),
    ENTRY(glVariantubvEXT),
    ENTRY(glVariantusvEXT),
    ENTRY(glVariantuivEXT),
    ENTRY(glVariantPointerEXT),
    ENTRY(glEnableVariantClientStateEXT),
    ENTRY(glDisableVariantClientStateEXT),
    ENTRY(glBindLightParameterEXT),
    ENTRY(glBindMaterialParameterEXT),
    ENTRY(glBindTexGenParameterEXT),
    ENTRY(glBindTextureUnitParameterEXT),
    ENTRY(glBindParameterEXT),
    ENTRY(glIsVariantEnabledEXT),
    ENTRY(glGetVariantBooleanvEXT),
    ENTRY(glGetVariantIntegervEXT),
    ENTRY(glGetVariantFloatvEXT),
    ENTRY(glGetVariantPointervEXT),
    ENTRY(glGetInvariantBooleanvEXT),
    ENTRY(glGetInvariantIntegervEXT),
    ENTRY(glGetInvariantFloatvEXT),
    ENTRY(glGetLocalConstantBooleanvEXT),
    ENTRY(glGetLocalConstantIntegervEXT),
    ENTRY(glGetLocalConstantFloatvEXT),
};
const EntryPoint GL2_SHADER_OBJECTS_ENTRIES[] = {
    ENTRY(glDeleteObjectGL2),
    ENTRY(glDeleteObjectsGL2),
    ENTRY(glGetHandleGL2),
    ENTRY(glDetachObjectGL2),
    ENTRY(glObjectParameterfGL2),
    ENTRY(glObjectParameteriGL2),
    ENTRY(glGetObjectParameterfvGL2),
    ENTRY(glGetObjectParameterivGL2),
    ENTRY(glCreateShaderObjectGL2),
    ENTRY(glLoadShaderGL2),
    ENTRY(glAppendShaderGL2),
    ENTRY(glCompileShaderGL2),
    ENTRY(glGetInfoLogGL2),
    ENTRY(glGetShaderStringGL2),
    ENTRY(glCreateProgramObjectGL2),
    ENTRY(glAttachShaderObjectGL2),
    ENTRY(glLinkProgramGL2),
    ENTRY(glUseProgramObjectGL2),
    ENTRY(glLoadUniform1fGL2),
    ENTRY(glLoadUniform2fGL2),
    ENTRY(glLoadUniform3fGL2),
    ENTRY(glLoadUniform4fGL2),
    ENTRY(glLoadUniform1fvGL2),
    ENTRY(glLoadUniform2fvGL2),
    ENTRY(glLoadUniform3fvGL2),
    ENTRY(glLoadUniform4fvGL2),
    ENTRY(glLoadUniformIntGL2),
    ENTRY(glLoadUniformBoolGL2),
    ENTRY(glLoadUniformArray1fvGL2),
    ENTRY(glLoadUniformArray2fvGL2),
    ENTRY(glLoadUniformArray3fvGL2),
    ENTRY(glLoadUniformArray4fvGL2),
    ENTRY(glLoadUniformMatrix2fvGL2),
    ENTRY(glLoadUniformMatrix3fvGL2),
    ENTRY(glLoadUniformMatrix4fvGL2),
    ENTRY(glLoadUniformMatrixArray2fvGL2),
    ENTRY(glLoadUniformMatrixArray3fvGL2),
    ENTRY(glLoadUniformMatrixArray4fvGL2),
    ENTRY(glGetUniformLocationGL2),
    ENTRY(glGetUniformfvGL2),
    ENTRY(glGetUniformivGL2),
};
const EntryPoint GL2_VERTEX_SHADER_ENTRIES[] = {
    ENTRY(glBindAttributeLocationGL2),
    ENTRY(glGetActiveAttributesGL2),
};
const EntryPoint NV_OCCLUSION_QUERY_ENTRIES[] = {
    ENTRY(glGenOcclusionQueriesNV),  ENTRY(glDeleteOcclusionQueriesNV), ENTRY(glIsOcclusionQueryNV),
    ENTRY(glBeginOcclusionQueryNV),  ENTRY(glEndOcclusionQueryNV),      ENTRY(glGetOcclusionQueryivNV),
    ENTRY(glGetOcclusionQueryuivNV),
};
const EntryPoint NV_REGISTER_COMBINERS_ENTRIES[] = {
    ENTRY(glCombinerParameterfvNV),
    ENTRY(glCombinerParameterfNV),
    ENTRY(glCombinerParameterivNV),
    ENTRY(glCombinerParameteriNV),
    ENTRY(glCombinerInputNV),
    ENTRY(glCombinerOutputNV),
    ENTRY(glFinalCombinerInputNV),
    ENTRY(glGetCombinerInputParameterfvNV),
    ENTRY(glGetCombinerInputParameterivNV),
    ENTRY(glGetCombinerOutputParameterfvNV),
    ENTRY(glGetCombinerOutputParameterivNV),
    ENTRY(glGetFinalCombinerInputParameterfvNV),
    ENTRY(glGetFinalCombinerInputParameterivNV),
};
const EntryPoint NV_VERTEX_ARRAY_RANGE_ENTRIES[] = {
    ENTRY(glFlushVertexArrayRangeNV),
    ENTRY(glVertexArrayRangeNV),
    ENTRY_AS(wglAllocateMemoryNV, "glXAllocateMemoryNV"),
    ENTRY_AS(wglFreeMemoryNV, "glXFreeMemoryNV"),
};

#undef ENTRY
#undef ENTRY_AS

// An extension with its flag, an optional second name that sets the same flag, and the
// entry points it brings.
struct Extension {
    const char* name;
    const char* alternative;
    bool* flag;
    const EntryPoint* entries;
    int entryCount;
};

#define NO_ENTRIES(flagName, extName)                                                                                  \
    {                                                                                                                  \
        extName, nullptr, &ext::flagName, nullptr, 0                                                                   \
    }
#define WITH_ENTRIES(flagName, extName, table)                                                                         \
    {                                                                                                                  \
        extName, nullptr, &ext::flagName, table, int(sizeof(table) / sizeof(table[0]))                                 \
    }

// The OpenGL extensions in the order they are searched.
const Extension GL_EXTENSIONS_LIST[] = {
    NO_ENTRIES(has_GL_ARB_depth_texture, "GL_ARB_depth_texture"),
    NO_ENTRIES(has_GL_ARB_fragment_program, "GL_ARB_fragment_program"),
    WITH_ENTRIES(has_GL_ARB_multisample, "GL_ARB_multisample", ARB_MULTISAMPLE_ENTRIES),
    WITH_ENTRIES(has_GL_ARB_multitexture, "GL_ARB_multitexture", ARB_MULTITEXTURE_ENTRIES),
    NO_ENTRIES(has_GL_ARB_shadow, "GL_ARB_shadow"),
    NO_ENTRIES(has_GL_ARB_shadow_ambient, "GL_ARB_shadow_ambient"),
    WITH_ENTRIES(has_GL_ARB_texture_compression, "GL_ARB_texture_compression", ARB_TEXTURE_COMPRESSION_ENTRIES),
    NO_ENTRIES(has_GL_ARB_texture_cube_map, "GL_ARB_texture_cube_map"),
    NO_ENTRIES(has_GL_ARB_texture_env_add, "GL_ARB_texture_env_add"),
    NO_ENTRIES(has_GL_ARB_texture_env_combine, "GL_ARB_texture_env_combine"),
    NO_ENTRIES(has_GL_ARB_texture_env_crossbar, "GL_ARB_texture_env_crossbar"),
    NO_ENTRIES(has_GL_ARB_texture_env_dot3, "GL_ARB_texture_env_dot3"),
    WITH_ENTRIES(has_GL_ARB_transpose_matrix, "GL_ARB_transpose_matrix", ARB_TRANSPOSE_MATRIX_ENTRIES),
    WITH_ENTRIES(has_GL_ARB_vertex_blend, "GL_ARB_vertex_blend", ARB_VERTEX_BLEND_ENTRIES),
    WITH_ENTRIES(has_GL_ARB_vertex_buffer_object, "GL_ARB_vertex_buffer_object", ARB_VERTEX_BUFFER_OBJECT_ENTRIES),
    WITH_ENTRIES(has_GL_ARB_vertex_program, "GL_ARB_vertex_program", ARB_VERTEX_PROGRAM_ENTRIES),
    WITH_ENTRIES(has_GL_ATI_element_array, "GL_ATI_element_array", ATI_ELEMENT_ARRAY_ENTRIES),
    WITH_ENTRIES(has_GL_ATI_envmap_bumpmap, "GL_ATI_envmap_bumpmap", ATI_ENVMAP_BUMPMAP_ENTRIES),
    WITH_ENTRIES(has_GL_ATI_fragment_shader, "GL_ATI_fragment_shader", ATI_FRAGMENT_SHADER_ENTRIES),
    WITH_ENTRIES(has_GL_ATI_map_object_buffer, "GL_ATI_map_object_buffer", ATI_MAP_OBJECT_BUFFER_ENTRIES),
    WITH_ENTRIES(has_GL_ATI_pn_triangles, "GL_ATI_pn_triangles", ATI_PN_TRIANGLES_ENTRIES),
    NO_ENTRIES(has_GL_ATI_texture_float, "GL_ATI_texture_float"),
    NO_ENTRIES(has_GL_ATI_texture_mirror_once, "GL_ATI_texture_mirror_once"),
    WITH_ENTRIES(has_GL_ATI_vertex_array_object, "GL_ATI_vertex_array_object", ATI_VERTEX_ARRAY_OBJECT_ENTRIES),
    WITH_ENTRIES(has_GL_ATI_vertex_attrib_array_object, "GL_ATI_vertex_attrib_array_object",
                 ATI_VERTEX_ATTRIB_ARRAY_OBJECT_ENTRIES),
    WITH_ENTRIES(has_GL_ATI_vertex_streams, "GL_ATI_vertex_streams", ATI_VERTEX_STREAMS_ENTRIES),
    NO_ENTRIES(has_GL_ATIX_texture_env_route, "GL_ATIX_texture_env_route"),
    NO_ENTRIES(has_GL_ATIX_texture_env_combine3, "GL_ATIX_texture_env_combine3"),
    WITH_ENTRIES(has_GL_EXT_blend_color, "GL_EXT_blend_color", EXT_BLEND_COLOR_ENTRIES),
    WITH_ENTRIES(has_GL_EXT_blend_func_separate, "GL_EXT_blend_func_separate", EXT_BLEND_FUNC_SEPARATE_ENTRIES),
    NO_ENTRIES(has_GL_EXT_blend_minmax, "GL_EXT_blend_minmax"),
    WITH_ENTRIES(has_GL_EXT_blend_subtract, "GL_EXT_blend_subtract", EXT_BLEND_SUBTRACT_ENTRIES),
    WITH_ENTRIES(has_GL_EXT_compiled_vertex_array, "GL_EXT_compiled_vertex_array", EXT_COMPILED_VERTEX_ARRAY_ENTRIES),
    WITH_ENTRIES(has_GL_EXT_draw_range_elements, "GL_EXT_draw_range_elements", EXT_DRAW_RANGE_ELEMENTS_ENTRIES),
    WITH_ENTRIES(has_GL_EXT_fog_coord, "GL_EXT_fog_coord", EXT_FOG_COORD_ENTRIES),
    NO_ENTRIES(has_GL_EXT_packed_pixels, "GL_EXT_packed_pixels"),
    WITH_ENTRIES(has_GL_EXT_polygon_offset, "GL_EXT_polygon_offset", EXT_POLYGON_OFFSET_ENTRIES),
    NO_ENTRIES(has_GL_EXT_stencil_wrap, "GL_EXT_stencil_wrap"),
    WITH_ENTRIES(has_GL_EXT_texture3D, "GL_EXT_texture3D", EXT_TEXTURE3D_ENTRIES),
    NO_ENTRIES(has_GL_EXT_texture_compression_s3tc, "GL_EXT_texture_compression_s3tc"),
    {"GL_EXT_texture_edge_clamp", "GL_SGIS_texture_edge_clamp", &ext::has_GL_EXT_texture_edge_clamp, nullptr, 0},
    NO_ENTRIES(has_GL_EXT_texture_env_dot3, "GL_EXT_texture_env_dot3"),
    NO_ENTRIES(has_GL_EXT_texture_filter_anisotropic, "GL_EXT_texture_filter_anisotropic"),
    NO_ENTRIES(has_GL_EXT_texture_lod_bias, "GL_EXT_texture_lod_bias"),
    NO_ENTRIES(has_GL_EXT_texture_rectangle, "GL_EXT_texture_rectangle"),
    WITH_ENTRIES(has_GL_EXT_vertex_shader, "GL_EXT_vertex_shader", EXT_VERTEX_SHADER_ENTRIES),
    NO_ENTRIES(has_GL_GL2_fragment_shader, "GL_GL2_fragment_shader"),
    WITH_ENTRIES(has_GL_GL2_shader_objects, "GL_GL2_shader_objects", GL2_SHADER_OBJECTS_ENTRIES),
    WITH_ENTRIES(has_GL_GL2_vertex_shader, "GL_GL2_vertex_shader", GL2_VERTEX_SHADER_ENTRIES),
    NO_ENTRIES(has_GL_HP_occlusion_test, "GL_HP_occlusion_test"),
    NO_ENTRIES(has_GL_NV_blend_square, "GL_NV_blend_square"),
    WITH_ENTRIES(has_GL_NV_occlusion_query, "GL_NV_occlusion_query", NV_OCCLUSION_QUERY_ENTRIES),
    WITH_ENTRIES(has_GL_NV_register_combiners, "GL_NV_register_combiners", NV_REGISTER_COMBINERS_ENTRIES),
    NO_ENTRIES(has_GL_NV_texture_env_combine4, "GL_NV_texture_env_combine4"),
    WITH_ENTRIES(has_GL_NV_vertex_array_range, "GL_NV_vertex_array_range", NV_VERTEX_ARRAY_RANGE_ENTRIES),
    NO_ENTRIES(has_GL_SGIS_generate_mipmap, "GL_SGIS_generate_mipmap"),
    NO_ENTRIES(has_GL_EXT_framebuffer_object, "GL_EXT_framebuffer_object"),
    NO_ENTRIES(has_GL_ARB_framebuffer_object, "GL_ARB_framebuffer_object"),
    NO_ENTRIES(has_GL_ARB_texture_float, "GL_ARB_texture_float"),
};

// The window-system capabilities, looked for in the capability string first and then in
// the GL extension string. Their desktop entry points have no counterpart here: the
// platform layer and framebuffer objects provide what they stood for.
const Extension WGL_EXTENSIONS_LIST[] = {
    NO_ENTRIES(has_WGL_ARB_pbuffer, "WGL_ARB_pbuffer"),
    NO_ENTRIES(has_WGL_ARB_pixel_format, "WGL_ARB_pixel_format"),
    NO_ENTRIES(has_WGL_ARB_make_current_read, "WGL_ARB_make_current_read"),
    NO_ENTRIES(has_WGL_ARB_multisample, "WGL_ARB_multisample"),
    NO_ENTRIES(has_WGL_ARB_render_texture, "WGL_ARB_render_texture"),
    NO_ENTRIES(has_WGL_ATI_pixel_format_float, "WGL_ATI_pixel_format_float"),
    NO_ENTRIES(has_WGL_EXT_swap_control, "WGL_EXT_swap_control"),
};

#undef NO_ENTRIES
#undef WITH_ENTRIES

void fetchEntryPoints(const Extension& extension, void* (*getProcAddress)(const char*))
{
    for (int i = 0; i < extension.entryCount; ++i) {
        const EntryPoint& entry = extension.entries[i];
        entry.store(getProcAddress ? getProcAddress(entry.name) : nullptr);
    }
}

// Pointers of an absent extension are cleared, so that nothing can call into a context
// that is gone.
void clearEntryPoints(const Extension& extension)
{
    for (int i = 0; i < extension.entryCount; ++i)
        extension.entries[i].store(nullptr);
}

// "4.5 (Compatibility Profile) Mesa 22.3.6" or "OpenGL ES 3.2 …": the first two numbers.
void parseVersion(const char* version, int* major, int* minor)
{
    *major = 0;
    *minor = 0;
    if (!version)
        return;
    while (*version && (*version < '0' || *version > '9'))
        ++version;
    char* end = nullptr;
    *major = static_cast<int>(std::strtol(version, &end, 10));
    if (end && *end == '.')
        *minor = static_cast<int>(std::strtol(end + 1, nullptr, 10));
}

bool versionAtLeast(int major, int minor, int wantMajor, int wantMinor)
{
    return major > wantMajor || (major == wantMajor && minor >= wantMinor);
}

}  // namespace

bool hasExtension(const char* extensionString, const char* name)
{
    if (!extensionString || !name || !*name)
        return false;
    const size_t length = std::strlen(name);
    for (const char* p = std::strstr(extensionString, name); p; p = std::strstr(p + 1, name)) {
        const bool startsWord = p == extensionString || p[-1] == ' ';
        const char after = p[length];
        if (startsWord && (after == ' ' || after == '\0'))
            return true;
    }
    return false;
}

const char* platformCapabilities(const char* glVersion, const char* glExtensions, bool swapControl)
{
    static char capabilities[256];
    int major = 0, minor = 0;
    parseVersion(glVersion, &major, &minor);
    const bool framebufferObjects = versionAtLeast(major, minor, 3, 0) ||
                                    hasExtension(glExtensions, "GL_ARB_framebuffer_object") ||
                                    hasExtension(glExtensions, "GL_EXT_framebuffer_object");
    const bool floatTextures = versionAtLeast(major, minor, 3, 0) ||
                               hasExtension(glExtensions, "GL_ARB_texture_float") ||
                               hasExtension(glExtensions, "GL_ATI_texture_float");
    const bool multisample = versionAtLeast(major, minor, 1, 3) || hasExtension(glExtensions, "GL_ARB_multisample");

    // SDL chooses every pixel format from attributes.
    std::snprintf(capabilities, sizeof capabilities, "WGL_ARB_pixel_format%s%s%s%s",
                  multisample ? " WGL_ARB_multisample" : "", swapControl ? " WGL_EXT_swap_control" : "",
                  framebufferObjects ? " WGL_ARB_pbuffer WGL_ARB_render_texture" : "",
                  framebufferObjects && floatTextures ? " WGL_ATI_pixel_format_float" : "");
    return capabilities;
}

void loadExtensionsFrom(const ExtensionSources& sources)
{
    parseVersion(sources.glVersion, &ext::glMajorVersion, &ext::glMinorVersion);

    for (const Extension& extension : GL_EXTENSIONS_LIST) {
        bool found = hasExtension(sources.glExtensions, extension.name);
        if (extension.alternative)
            found = found || hasExtension(sources.glExtensions, extension.alternative);
        *extension.flag = found;
        if (found)
            fetchEntryPoints(extension, sources.getProcAddress);
        else
            clearEntryPoints(extension);
    }
    // Compressed uploads need the one entry point they call.
    if (!ext::glCompressedTexImage2DARB)
        ext::has_GL_ARB_texture_compression = false;

    for (const Extension& extension : WGL_EXTENSIONS_LIST) {
        *extension.flag = hasExtension(sources.wglExtensions, extension.name) ||
                          hasExtension(sources.glExtensions, extension.name);
        if (*extension.flag)
            fetchEntryPoints(extension, sources.getProcAddress);
    }
}

std::string withoutExtensions(const char* extensions, const char* hidden)
{
    std::string kept;
    if (!extensions)
        return kept;
    std::string hide = hidden ? hidden : "";
    std::replace(hide.begin(), hide.end(), ',', ' ');
    const char* p = extensions;
    while (*p) {
        while (*p == ' ')
            ++p;
        const char* end = p;
        while (*end && *end != ' ')
            ++end;
        const std::string name(p, end);
        if (!name.empty() && !hasExtension(hide.c_str(), name.c_str()))
            kept += (kept.empty() ? "" : " ") + name;
        p = end;
    }
    return kept;
}

void loadExtensions()
{
    ExtensionSources sources;
    sources.glExtensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    static std::string filtered;  // the string must outlive the loading
    if (const char* hidden = std::getenv("FOGDEMO_HIDE_GL_EXTENSIONS")) {
        filtered = withoutExtensions(sources.glExtensions, hidden);
        sources.glExtensions = filtered.c_str();
    }
    sources.glVersion = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    sources.wglExtensions = platformCapabilities(sources.glVersion, sources.glExtensions, platform::hasGLSwapControl());
    sources.getProcAddress = platform::getGLProcAddress;
    loadExtensionsFrom(sources);
}
