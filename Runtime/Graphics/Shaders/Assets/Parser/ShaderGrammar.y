/* The grammar of the shader-description language. Its actions build the parse tree while
   the text is read: the shader record, properties, sub-shaders and passes, the render state
   of each block on the parse-state stack, texture stages and programs. bison makes the
   parser (ShaderKitParse) at build time; the scanner (ShaderScanner.cpp) feeds it tokens and
   ParseShaderText (ShaderParser.cpp) sets up and tears down everything around it.

   Every text token is released to the parse's string allocator by the action that consumes
   it, every record by the action that takes what it holds; on a failed parse the
   destructors below free what is still on the stacks. The token order fixes the token codes
   (258 upward) the scanner returns. */

%code top {
// Generated from ShaderGrammar.y by bison: edit the grammar, not this file.
}

%code requires {
#include <cstdint>

#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Graphics/Shaders/Assets/Parser/ShaderGrammarActions.h"

// The parser's entry points as the rest of the parser spells them: ShaderKitParse () is 0
// when the text was accepted, 1 after a syntax error, 2 when the stacks would overflow.
#define ShaderKitparse ShaderKitParse
#define ShaderKitlex ShaderKitLex
#define ShaderKiterror ShaderKitParseError
}

%code {
#include "Runtime/Core/Utilities/Word.h"
#include "Runtime/Graphics/Shaders/Assets/Parser/ShaderParser.h"
#include "Runtime/Graphics/Shaders/Assets/Parser/ShaderScanner.h"

// The parse and value stacks start with room for 200 entries and double when full, up to
// 10000; beyond that the parse fails with "memory exhausted".
#define YYINITDEPTH 200
#define YYMAXDEPTH 10000
#define YYMALLOC(size) ShaderKit::AllocateParserStack(size)
#define YYFREE(block) ShaderKit::FreeParserStack(block)

using namespace ShaderKit;
}

%define api.prefix {ShaderKit}
%define api.token.prefix {TOK_}
%expect 0

%union {
    int32_t integer;
    float number;
    bool flag;
    char* text;
    ShaderKit::ParsedFloat floatValue;
    ShaderKit::VectorVal* color;
    Vector4f* vector;
    ShaderKit::ParserState* state;
    ShaderKit::PropertyList* properties;
    ShaderKit::TextList* texts;
    ShaderKit::ParserTexEnv* texEnv;
    ShaderKit::ParserSubShader* subShader;
    ShaderKit::PassList* passes;
    ShaderKit::ParserBasePass* pass;
    ShaderKit::ParserGrabPass* grabPass;
    ShaderKit::ShaderTagMap* tags;
    ShaderKit::ParserChannels* channels;
    ShaderKit::TextureStageList* stages;
    ShaderKit::TextureStage* stage;
    ShaderKit::ParserProgram* program;
    ShaderKit::ParserSubProgram* subProgram;
}

%token SHADER PASS USEPASS GRABPASS MATRIX ZTEST ALPHATEST CULL BLEND BLENDOP COLORMASK
%token SEPARATESPECULAR COMBINE ONE LERP DOT3 DOT3RGBA SETTEXTURE SUBSHADER TEXGEN
%token LIGHTMAPMODE COLOR CONSTANTCOLOR LIGHTING ALPHATOMASK MATERIAL AMBIENT DIFFUSE
%token SPECULAR EMISSION SHININESS PROPERTIES FLOAT RANGE VECTOR COLORMATERIAL ZWRITE QUAD
%token DOUBLE BINDCHANNELS BIND TAGS FOG OFFSET NAME KEYWORDS PROGRAM CATEGORY FALLBACK
%token DEPENDENCY LOD_TOKEN SUBPROGRAM CUSTOMEDITOR GPUPROGRAMID CONSTBUFFER BINDCB SETBUFFER
%token VECTORINT SCALARINT VECTORBOOL SCALARBOOL DENSITY MODE ON OFF STENCIL REF READMASK
%token WRITEMASK COMP STENCILPASS STENCILFAIL STENCILZFAIL COMPFRONT PASSFRONT FAILFRONT
%token ZFAILFRONT COMPBACK PASSBACK FAILBACK ZFAILBACK
%token <text> IDENTIFIER STRING BRACKETED
%token <number> NUMBER
%token <integer> VAL_CULL VAL_BLENDFACTOR VAL_BLENDOP VAL_CMPFUNC VAL_TEXGEN VAL_COLORMASK
%token <integer> VAL_BINDTARGET VAL_FOGMODE VAL_COMBSRC VAL_TEXDIM VAL_COLORMATERIAL VAL_STENCILOP

%type <properties> properties property_list
%type <texts> attribute_list keyword_list
%type <texEnv> texture_options
%type <vector> vector_literal
%type <subShader> subshader
%type <passes> pass_list
%type <pass> pass_item
%type <grabPass> grabpass_body
%type <state> state_list fog_list material_list stencil_list
%type <tags> tag_list
%type <channels> bind_list
%type <stages> texture_stage_list
%type <stage> texture_stage texture_stage_body
%type <integer> combiner combiner_source combiner_scale combiner_operator
%type <program> subprogram_list
%type <subProgram> subprogram_body
%type <floatValue> float_value blend_factor_value blend_op_value compare_value stencil_op_value
%type <floatValue> cull_value color_mask_value toggle_value
%type <flag> bool_value
%type <color> color_value

%destructor { ReleaseParserText($$); } <text>
%destructor { delete $$; } <color> <vector> <properties> <texts> <texEnv> <subShader> <passes>
%destructor { delete $$; } <pass> <grabPass> <tags> <channels> <stages> <stage> <program>
%destructor { delete $$; } <subProgram>

%start shader

%%

shader:
    SHADER STRING shader_name_action '{' properties properties_done shader_body '}'
        { ReleaseParserText($2); delete $5; }
    ;

shader_name_action:
    %empty { SetShaderName($<text>0); }
    ;

properties:
    %empty { $$ = nullptr; }
  | PROPERTIES '{' property_list '}' { $$ = $3; }
    ;

properties_done:
    %empty { StoreProperties($<properties>0); }
    ;

shader_body:
    %empty
  | shader_body category
  | shader_body subshader { AppendSubShader($2); }
  | shader_body fallback_or_dependency
  | shader_body custom_editor
    ;

category:
    CATEGORY '{' category_begin state_list shader_body '}' { (void)$4; PopParserState(); }
    ;

category_begin:
    %empty { PushParserState(); }
    ;

fallback_or_dependency:
    FALLBACK STRING { SetFallback($2); }
  | FALLBACK STRING ',' NUMBER { SetFallback($2); (void)$4; }
  | FALLBACK OFF { SetFallbackOff(); }
  | DEPENDENCY STRING '=' STRING { AddDependency($2, $4); }
    ;

custom_editor:
    CUSTOMEDITOR STRING { SetCustomEditor($2); }
    ;

property_list:
    %empty { $$ = new PropertyList; }
  | property_list attribute_list IDENTIFIER '(' STRING ',' COLOR ')' '=' vector_literal
        { $$ = $1; AddProperty(*$1, $2, $3, $5, kParserPropertyColor, $10); }
  | property_list attribute_list IDENTIFIER '(' STRING ',' FLOAT ')' '=' vector_literal
        { $$ = $1; AddProperty(*$1, $2, $3, $5, kParserPropertyVector, $10); }
  | property_list attribute_list IDENTIFIER '(' STRING ',' VECTOR ')' '=' vector_literal
        { $$ = $1; AddProperty(*$1, $2, $3, $5, kParserPropertyVector, $10); }
  | property_list attribute_list IDENTIFIER '(' STRING ',' FLOAT ')' '=' NUMBER
        { $$ = $1; AddProperty(*$1, $2, $3, $5, kParserPropertyFloat, new Vector4f($10, 0, 0, 0)); }
  | property_list attribute_list IDENTIFIER '(' STRING ',' RANGE '(' NUMBER ',' NUMBER ')' ')' '=' NUMBER
        { $$ = $1; AddProperty(*$1, $2, $3, $5, kParserPropertyRange, new Vector4f($15, $9, $11, 0)); }
  | property_list attribute_list IDENTIFIER '(' STRING ',' VAL_TEXDIM ')' '=' STRING
        { $$ = $1; AddTextureProperty(*$1, $2, $3, $5, $7, $10, nullptr); }
  | property_list attribute_list IDENTIFIER '(' STRING ',' VAL_TEXDIM ')' '=' STRING '{' texture_options '}'
        { $$ = $1; AddTextureProperty(*$1, $2, $3, $5, $7, $10, $12); }
    ;

attribute_list:
    %empty { $$ = new TextList; }
  | attribute_list BRACKETED { $$ = $1; $1->push_back(TakeText($2)); }
    ;

texture_options:
    %empty { $$ = new ParserTexEnv; }
  | texture_options VAL_TEXDIM { $$ = $1; (void)$2; }
  | texture_options TEXGEN VAL_TEXGEN { $$ = $1; $1->texGenMode = $3; }
  | texture_options MATRIX BRACKETED { $$ = $1; $1->matrixName = TakeText($3); }
  | texture_options LIGHTMAPMODE { $$ = $1; }
    ;

vector_literal:
    '(' NUMBER ',' NUMBER ',' NUMBER ',' NUMBER ')' { $$ = new Vector4f($2, $4, $6, $8); }
  | '(' NUMBER ',' NUMBER ',' NUMBER ')' { $$ = new Vector4f($2, $4, $6, 1); }
    ;

subshader:
    SUBSHADER '{' subshader_begin pass_list '}' { $$ = MakeSubShader($4); PopParserState(); }
    ;

subshader_begin:
    %empty { PushParserState(); }
    ;

pass_list:
    state_list pass_item { (void)$1; $$ = new PassList; $$->emplace_back($2); }
  | pass_list state_list pass_item { (void)$2; $$ = $1; $1->emplace_back($3); }
    ;

pass_item:
    PASS '{' pass_begin state_list texture_stage_list '}'
        { (void)$4; $$ = MakePass($5); PopParserState(); }
  | GRABPASS '{' grabpass_body '}' { $$ = $3; }
  | USEPASS STRING { $$ = new ParserUsePass(TakeText($2)); }
    ;

pass_begin:
    %empty { BeginPass(); }
    ;

grabpass_body:
    %empty { $$ = new ParserGrabPass; }
  | grabpass_body TAGS '{' tag_list '}' { $$ = $1; InsertTags($1->tags, $4); }
  | grabpass_body NAME STRING { $$ = $1; $1->name = ToUpperASCIICopy(TakeText($3)); }
  | grabpass_body STRING { $$ = $1; $1->textureName = TakeText($2); }
    ;

state_list:
    %empty { $$ = &GetParserStateStack().Top(); }
  | state_list LOD_TOKEN NUMBER { $$ = $1; $1->lod = NumberToInt($3); }
  | state_list NAME STRING { $$ = $1; $1->name = ToUpperASCIICopy(TakeText($3)); }
  | state_list TAGS '{' tag_list '}' { $$ = $1; InsertTags($1->tags, $4); }
  | state_list BINDCHANNELS '{' bind_list '}' { $$ = $1; $1->channels.Merge(*$4); delete $4; }
  | state_list MATERIAL '{' material_list '}' { $$ = $1; EndMaterialBlock(*$1, *$4); }
  | state_list FOG '{' fog_list '}' { $$ = $1; EndFogBlock(*$1, *$4); }
  | state_list COLOR color_value { $$ = $1; $1->constantColor = TakeColor($3); }
  | state_list LIGHTING bool_value { $$ = $1; $1->lighting = $3; }
  | state_list ALPHATOMASK toggle_value { $$ = $1; $1->alphaToMask = ToFloatVal($3); }
  | state_list ZTEST compare_value { $$ = $1; $1->depthTest = ToFloatVal($3); }
  | state_list ZTEST ON { $$ = $1; $1->depthTest = FloatVal{4.0f}; }
  | state_list ZTEST OFF { $$ = $1; $1->depthTest = FloatVal{0.0f}; }
  | state_list ZWRITE toggle_value { $$ = $1; $1->depthWrite = ToFloatVal($3); }
  | state_list COLORMATERIAL VAL_COLORMATERIAL { $$ = $1; $1->colorMaterial = $3; }
  | state_list COLORMASK color_mask_value { $$ = $1; $1->colorMask = ToFloatVal($3); }
  | state_list ALPHATEST compare_value float_value
        { $$ = $1; $1->alphaTest = ToFloatVal($3); $1->alphaTestReference = ToFloatVal($4); }
  | state_list ALPHATEST ON float_value
        { $$ = $1; $1->alphaTest = FloatVal{4.0f}; $1->alphaTestReference = ToFloatVal($4); }
  | state_list ALPHATEST OFF { $$ = $1; $1->alphaTest = FloatVal{0.0f}; }
  | state_list CULL cull_value { $$ = $1; $1->cull = ToFloatVal($3); }
  | state_list CULL OFF { $$ = $1; $1->cull = FloatVal{0.0f}; }
  | state_list BLEND blend_factor_value blend_factor_value ',' blend_factor_value blend_factor_value
        { $$ = $1; SetBlend(*$1, $3, $4, $6, $7); }
  | state_list BLEND blend_factor_value blend_factor_value { $$ = $1; SetBlend(*$1, $3, $4, $3, $4); }
  | state_list BLEND OFF { $$ = $1; SetBlend(*$1, {1.0f, -1}, {0.0f, -1}, {1.0f, -1}, {0.0f, -1}); }
  | state_list BLENDOP blend_op_value ',' blend_op_value
        { $$ = $1; $1->blendOp = ToFloatVal($3); $1->blendOpAlpha = ToFloatVal($5); }
  | state_list BLENDOP blend_op_value
        { $$ = $1; $1->blendOp = ToFloatVal($3); $1->blendOpAlpha = ToFloatVal($3); }
  | state_list STENCIL '{' stencil_list '}' { $$ = $1; EndStencilBlock(*$1, *$4); }
  | state_list SEPARATESPECULAR bool_value { $$ = $1; $1->separateSpecular = $3; }
  | state_list OFFSET float_value ',' float_value
        { $$ = $1; $1->depthBiasFactor = ToFloatVal($3); $1->depthBiasUnits = ToFloatVal($5); }
  | state_list GPUPROGRAMID NUMBER { $$ = $1; $1->programIndex = NumberToInt($3); }
  | state_list PROGRAM STRING '{' subprogram_list '}' { $$ = $1; StoreProgram($3, $5); }
    ;

fog_list:
    %empty { PushParserState(); $$ = &GetParserStateStack().Top(); }
  | fog_list COLOR color_value { $$ = $1; $1->fogColor = TakeColor($3); }
  | fog_list MODE VAL_FOGMODE { $$ = $1; $1->fogMode = $3; }
  | fog_list DENSITY float_value { $$ = $1; $1->fogDensity = ToFloatVal($3); }
  | fog_list RANGE float_value ',' float_value
        { $$ = $1; $1->fogStart = ToFloatVal($3); $1->fogEnd = ToFloatVal($5); }
    ;

material_list:
    %empty { PushParserState(); $$ = &GetParserStateStack().Top(); }
  | material_list AMBIENT color_value { $$ = $1; $1->ambient = TakeColor($3); }
  | material_list DIFFUSE color_value { $$ = $1; $1->diffuse = TakeColor($3); }
  | material_list SPECULAR color_value { $$ = $1; $1->specular = TakeColor($3); }
  | material_list EMISSION color_value { $$ = $1; $1->emission = TakeColor($3); }
  | material_list SHININESS float_value { $$ = $1; $1->shininess = ToFloatVal($3); }
    ;

stencil_list:
    %empty { PushParserState(); $$ = &GetParserStateStack().Top(); }
  | stencil_list REF float_value { $$ = $1; $1->stencilReference = ToFloatVal($3); }
  | stencil_list READMASK float_value { $$ = $1; $1->stencil.readMask = ToFloatVal($3); }
  | stencil_list WRITEMASK float_value { $$ = $1; $1->stencil.writeMask = ToFloatVal($3); }
  | stencil_list COMP compare_value { $$ = $1; $1->stencil.both.comparison = ToFloatVal($3); }
  | stencil_list COMPFRONT compare_value { $$ = $1; $1->stencil.front.comparison = ToFloatVal($3); }
  | stencil_list COMPBACK compare_value { $$ = $1; $1->stencil.back.comparison = ToFloatVal($3); }
  | stencil_list STENCILPASS stencil_op_value { $$ = $1; $1->stencil.both.pass = ToFloatVal($3); }
  | stencil_list STENCILFAIL stencil_op_value { $$ = $1; $1->stencil.both.fail = ToFloatVal($3); }
  | stencil_list STENCILZFAIL stencil_op_value { $$ = $1; $1->stencil.both.depthFail = ToFloatVal($3); }
  | stencil_list PASSFRONT stencil_op_value { $$ = $1; $1->stencil.front.pass = ToFloatVal($3); }
  | stencil_list FAILFRONT stencil_op_value { $$ = $1; $1->stencil.front.fail = ToFloatVal($3); }
  | stencil_list ZFAILFRONT stencil_op_value { $$ = $1; $1->stencil.front.depthFail = ToFloatVal($3); }
  | stencil_list PASSBACK stencil_op_value { $$ = $1; $1->stencil.back.pass = ToFloatVal($3); }
  | stencil_list FAILBACK stencil_op_value { $$ = $1; $1->stencil.back.fail = ToFloatVal($3); }
  | stencil_list ZFAILBACK stencil_op_value { $$ = $1; $1->stencil.back.depthFail = ToFloatVal($3); }
    ;

tag_list:
    %empty { $$ = new ShaderTagMap; }
  | tag_list IDENTIFIER '=' IDENTIFIER { $$ = $1; (*$1)[TakeTagID($2)] = TakeTagID($4); }
  | tag_list STRING '=' STRING { $$ = $1; (*$1)[TakeTagID($2)] = TakeTagID($4); }
    ;

bind_list:
    BIND STRING ',' VAL_BINDTARGET { $$ = new ParserChannels; AddValidatedBinding(*$$, $2, $4); }
  | bind_list BIND STRING ',' VAL_BINDTARGET { $$ = $1; AddValidatedBinding(*$1, $3, $5); }
    ;

texture_stage_list:
    %empty { $$ = new TextureStageList; }
  | texture_stage_list texture_stage { $$ = $1; $1->push_back(*$2); delete $2; }
    ;

texture_stage:
    SETTEXTURE BRACKETED { $$ = NewTextureStage(); $$->textureName = TakePropertyID($2); }
  | SETTEXTURE BRACKETED '{' texture_stage_body '}' { $$ = $4; $$->textureName = TakePropertyID($2); }
    ;

texture_stage_body:
    %empty { $$ = NewTextureStage(); }
  | texture_stage_body CONSTANTCOLOR color_value
        { $$ = $1; $1->constantColor = TakeColor($3); $1->hasConstantColor = true; }
  | texture_stage_body COMBINE combiner { $$ = $1; $1->combiners[0] = $3; $1->combiners[1] = $3; }
  | texture_stage_body COMBINE combiner ',' combiner
        { $$ = $1; $1->combiners[0] = $3; $1->combiners[1] = $5 | kCombinerAlphaOfSources; }
  | texture_stage_body MATRIX BRACKETED { $$ = $1; $1->matrixName = TakePropertyID($3); }
    ;

combiner:
    combiner_source combiner_operator combiner_source combiner_scale { $$ = MakeCombiner($1, $2, $3, $4); }
  | combiner_source combiner_scale { $$ = MakeCombiner($1, 0, 0, $2); }
  | combiner_source '*' combiner_source combiner_scale { $$ = MakeCombiner($1, 1, $3, $4); }
  | combiner_source '*' combiner_source '+' combiner_source combiner_scale
        { $$ = MakeCombiner($1, 0xa0 + $3, $5, $6); }
  | combiner_source '*' combiner_source '+' '-' combiner_source combiner_scale
        { $$ = MakeCombiner($1, 0xc0 + $3, $6, $7); }
  | combiner_source '*' combiner_source '-' combiner_source combiner_scale
        { $$ = MakeCombiner($1, 0xe0 + $3, $5, $6); }
    ;

combiner_source:
    ONE '-' VAL_COMBSRC { $$ = $3 + 8; }
  | VAL_COMBSRC { $$ = $1; }
    ;

combiner_scale:
    %empty { $$ = 1; }
  | DOUBLE { $$ = 2; }
  | QUAD { $$ = 4; }
    ;

combiner_operator:
    '+' { $$ = 2; }
  | '+' '-' { $$ = 3; }
  | '-' { $$ = 4; }
  | DOT3 { $$ = 6; }
  | DOT3RGBA { $$ = 7; }
  | LERP '(' VAL_COMBSRC ')' { $$ = 0x80 + $3; }
    ;

subprogram_list:
    %empty { $$ = new ParserProgram; }
  | subprogram_list SUBPROGRAM STRING '{' subprogram_begin subprogram_body '}'
        { $$ = $1; ReleaseParserText($3); AppendSubProgram(*$1, $6); }
  | subprogram_list SUBPROGRAM '{' subprogram_body '}' { $$ = $1; AppendSubProgram(*$1, $4); }
    ;

subprogram_begin:
    %empty { BeginNamedSubProgram($<text>-1); }
    ;

subprogram_body:
    %empty { $$ = NewSubProgram(); }
  | subprogram_body STRING { $$ = $1; SetSubProgramText($1, $2); }
  | subprogram_body BIND STRING VAL_BINDTARGET { $$ = $1; AddSubProgramBinding($1, $3, $4); }
  | subprogram_body FLOAT NUMBER BRACKETED { $$ = $1; AddValueParam($1, kParserValueFloat, $3, $4, 1); }
  | subprogram_body VECTOR NUMBER BRACKETED { $$ = $1; AddValueParam($1, kParserValueFloat, $3, $4, 4); }
  | subprogram_body VECTOR NUMBER BRACKETED NUMBER
        { $$ = $1; AddValueParam($1, kParserValueFloat, $3, $4, $5); }
  | subprogram_body SCALARINT NUMBER BRACKETED { $$ = $1; AddValueParam($1, kParserValueInt, $3, $4, 1); }
  | subprogram_body VECTORINT NUMBER BRACKETED NUMBER
        { $$ = $1; AddValueParam($1, kParserValueInt, $3, $4, $5); }
  | subprogram_body SCALARBOOL NUMBER BRACKETED { $$ = $1; AddValueParam($1, kParserValueBool, $3, $4, 1); }
  | subprogram_body VECTORBOOL NUMBER BRACKETED NUMBER
        { $$ = $1; AddValueParam($1, kParserValueBool, $3, $4, $5); }
  | subprogram_body MATRIX NUMBER BRACKETED { $$ = $1; AddMatrixParam($1, $3, $4, 4); }
  | subprogram_body MATRIX NUMBER BRACKETED NUMBER { $$ = $1; AddMatrixParam($1, $3, $4, $5); }
  | subprogram_body SETTEXTURE NUMBER BRACKETED VAL_TEXDIM NUMBER
        { $$ = $1; AddTextureParam($1, $3, $4, $5, $6); }
  | subprogram_body SETTEXTURE NUMBER BRACKETED VAL_TEXDIM { $$ = $1; AddTextureParam($1, $3, $4, $5, $3); }
  | subprogram_body SETTEXTURE BRACKETED VAL_TEXDIM { $$ = $1; AddNextTextureParam($1, $3, $4); }
  | subprogram_body KEYWORDS '{' keyword_list '}' { $$ = $1; SetSubProgramKeywords($1, $4); }
  | subprogram_body CONSTBUFFER STRING NUMBER { $$ = $1; AddConstantBuffer($1, $3, $4); }
  | subprogram_body BINDCB STRING NUMBER { $$ = $1; AddConstantBufferBind($1, $3, $4); }
  | subprogram_body SETBUFFER NUMBER BRACKETED { $$ = $1; AddBufferParam($1, $3, $4); }
    ;

keyword_list:
    %empty { $$ = new TextList; }
  | keyword_list STRING { $$ = $1; $1->push_back(TakeText($2)); }
    ;

float_value:
    NUMBER { $$ = ParsedFloat{$1, -1}; }
  | BRACKETED { $$ = PropertyValue($1); }
    ;

blend_factor_value:
    BRACKETED { $$ = PropertyValue($1); }
  | VAL_BLENDFACTOR { $$ = CodeValue($1); }
    ;

blend_op_value:
    BRACKETED { $$ = PropertyValue($1); }
  | VAL_BLENDOP { $$ = CodeValue($1); }
    ;

compare_value:
    BRACKETED { $$ = PropertyValue($1); }
  | VAL_CMPFUNC { $$ = CodeValue($1); }
    ;

stencil_op_value:
    BRACKETED { $$ = PropertyValue($1); }
  | VAL_STENCILOP { $$ = CodeValue($1); }
    ;

cull_value:
    BRACKETED { $$ = PropertyValue($1); }
  | VAL_CULL { $$ = CodeValue($1); }
    ;

color_mask_value:
    BRACKETED { $$ = PropertyValue($1); }
  | VAL_COLORMASK { $$ = CodeValue($1); }
  | OFF { $$ = CodeValue(0); }
    ;

toggle_value:
    BRACKETED { $$ = PropertyValue($1); }
  | ON { $$ = CodeValue(1); }
  | OFF { $$ = CodeValue(0); }
    ;

bool_value:
    ON { $$ = true; }
  | OFF { $$ = false; }
    ;

color_value:
    '(' float_value ',' float_value ',' float_value ',' float_value ')' { $$ = NewColor($2, $4, $6, $8); }
  | '(' float_value ',' float_value ',' float_value ')' { $$ = NewColor($2, $4, $6, ParsedFloat{1.0f, -1}); }
  | BRACKETED { $$ = NewColorProperty($1); }
    ;

%%

#if YYDEBUG
int ShaderGrammarRuleCount()
{
    return YYNRULES;
}
#endif
