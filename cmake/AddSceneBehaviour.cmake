# cmake -DIN=<the game's main description> -DOUT=<the copy> -DCLASS=<behaviour class>
#       [-DNAMESPACE=<its namespace>] -P AddSceneBehaviour.cmake
# The copy's main scene starts with one more game object, named after the class and carrying
# that behaviour of GameScripts.dll, and the scripting host lists its script. Tests and
# benchmarks use it to put a behaviour of their own into the game's first scene.
if(NOT DEFINED CLASS)
  message(FATAL_ERROR "AddSceneBehaviour.cmake: no CLASS")
endif()
file(READ "${IN}" text)
string(FIND "${text}" "file \"mainData\"\n" at)
string(FIND "${text}" "    m_Scripts = [" scripts)
if(at EQUAL -1 OR scripts EQUAL -1)
  message(FATAL_ERROR "${IN}: no main file or no scripting host")
endif()
set(object [=[
object GameObject added@CLASS@
    m_Name = "@CLASS@"
    m_IsActive = true
    m_Component = [{ first = 4, second = &added@CLASS@T }, { first = 114, second = &added@CLASS@B }]

object Transform added@CLASS@T
    m_GameObject = &added@CLASS@
    m_LocalRotation = { x = 0, y = 0, z = 0, w = 1 }
    m_LocalScale = { x = 1, y = 1, z = 1 }

object MonoBehaviour added@CLASS@B
    m_GameObject = &added@CLASS@
    m_Enabled = 1
    m_Script = &"mainData":script@CLASS@

]=])
set(script [=[

object MonoScript script@CLASS@
    m_Name = "@CLASS@"
    m_ClassName = "@CLASS@"
    m_Namespace = "@NAMESPACE@"
    m_AssemblyName = "GameScripts.dll"
]=])
string(CONFIGURE "${object}" object @ONLY)
string(CONFIGURE "${script}" script @ONLY)
string(REPLACE "file \"mainData\"\n" "file \"mainData\"\n\n${object}" text "${text}")
string(REPLACE "    m_Scripts = [" "    m_Scripts = [&script${CLASS}, " text "${text}")
file(WRITE "${OUT}" "${text}${script}")
