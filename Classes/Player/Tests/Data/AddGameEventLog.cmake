# cmake -DIN=<the game's main description> -DOUT=<the copy> -P AddGameEventLog.cmake
# The copy's main scene has one more game object, carrying the event log behaviour, and the
# scripting host lists its script.
file(READ "${IN}" text)
string(FIND "${text}" "file \"mainData\"\n" at)
string(FIND "${text}" "    m_Scripts = [" scripts)
if(at EQUAL -1 OR scripts EQUAL -1)
  message(FATAL_ERROR "${IN}: no main file or no scripting host")
endif()
set(log_object [=[
object GameObject eventLog
    m_Name = "GameEventLog"
    m_IsActive = true
    m_Component = [{ first = 4, second = &eventLogT }, { first = 114, second = &eventLogB }]

object Transform eventLogT
    m_GameObject = &eventLog
    m_LocalRotation = { x = 0, y = 0, z = 0, w = 1 }
    m_LocalScale = { x = 1, y = 1, z = 1 }

object MonoBehaviour eventLogB
    m_GameObject = &eventLog
    m_Enabled = 1
    m_Script = &"mainData":scriptGameEventLog

]=])
set(log_script [=[

object MonoScript scriptGameEventLog
    m_Name = "GameEventLog"
    m_ClassName = "GameEventLog"
    m_Namespace = ""
    m_AssemblyName = "GameScripts.dll"
]=])
string(REPLACE "file \"mainData\"\n" "file \"mainData\"\n\n${log_object}" text "${text}")
string(REPLACE "    m_Scripts = [" "    m_Scripts = [&scriptGameEventLog, " text "${text}")
file(WRITE "${OUT}" "${text}${log_script}")
